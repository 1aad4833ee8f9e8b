/*
 * Opens a library and finds symbols in it with each platform's own loader, LoadLibraryW and
 * GetProcAddress on Windows and dlopen and dlsym elsewhere; a library that cannot be opened comes
 * back as an Error holding the system's message.
 */
#include "gpu/egl/shared_library.h"

#ifdef _WIN32
#include <windows.h>

#include "win32/system_message.h"
#else
#include <dlfcn.h>
#endif

namespace ui::gpu::egl {

#ifdef _WIN32

Result<void*> openSharedLibrary(const char* name) {
  // Each char becomes one wide character as it stands, with no conversion of multibyte text.
  std::wstring wide(name, name + std::char_traits<char>::length(name));
  // The normal search order of the system.
  if (HMODULE module = LoadLibraryW(wide.c_str())) return static_cast<void*>(module);
  return std::unexpected(Error{win32::systemMessage(GetLastError())});
}

void* sharedLibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

#else

Result<void*> openSharedLibrary(const char* name) {
  // RTLD_NOW resolves every symbol as the library opens, so a missing dependency fails here;
  // RTLD_LOCAL keeps its symbols from serving other libraries.
  if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  // dlerror can return null, hence the fallback text.
  const char* why = dlerror();
  return std::unexpected(Error{why ? why : "unknown error"});
}

void* sharedLibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

#endif

}  // namespace ui::gpu::egl
