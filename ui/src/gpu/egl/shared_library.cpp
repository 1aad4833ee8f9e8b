#include "gpu/egl/shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace ui::gpu::egl {

#ifdef _WIN32

Result<void*> openSharedLibrary(const char* name) {
  std::wstring wide(name, name + std::char_traits<char>::length(name));
  // The normal search order of the system.
  if (HMODULE module = LoadLibraryW(wide.c_str())) return static_cast<void*>(module);
  const DWORD code = GetLastError();
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
  if (n == 0) {
    n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                       sizeof text, nullptr);
  }
  std::string message = n ? std::string(text, n) : "winapi error #" + std::to_string(code);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return std::unexpected(Error{message});
}

void* sharedLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

#else

Result<void*> openSharedLibrary(const char* name) {
  if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  const char* why = dlerror();
  return std::unexpected(Error{why ? why : "unknown error"});
}

void* sharedLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

#endif

}  // namespace ui::gpu::egl
