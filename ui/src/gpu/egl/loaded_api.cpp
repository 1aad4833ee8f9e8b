/*
 * Loads the EGL and OpenGL ES libraries and resolves every function named by the two lists into
 * one static table. loadApi runs this once, so a failure is returned again on later calls without
 * a retry. On Windows the shader compiler library must load too, though no symbols are taken from
 * it.
 */
#include "gpu/egl/loaded_api.h"

#include <string>

#include "gpu/egl/shared_library.h"

namespace ui::gpu {
namespace {

#ifdef _WIN32
constexpr const char* kEglLibrary = "libEGL.dll";
constexpr const char* kGlesLibrary = "libGLESv2.dll";
constexpr const char* kCompilerLibrary = "d3dcompiler_47.dll";
#else
constexpr const char* kEglLibrary = "libEGL.so.1";
constexpr const char* kGlesLibrary = "libGLESv2.so.2";
#endif

Result<void*> open(const char* name) {
  auto library = egl::openSharedLibrary(name);
  // Puts the library's name in front of the loader's own error text.
  if (!library) return std::unexpected(Error{std::string("egl: failed to load ") + name + ": " + library.error().text});
  return library;
}

Result<const LoadedApi*> load() {
  // Static, so the pointer returned below outlives the call.
  static LoadedApi api;
  auto eglLibrary = open(kEglLibrary);
  if (!eglLibrary) return std::unexpected(eglLibrary.error());
  auto glesLibrary = open(kGlesLibrary);
  if (!glesLibrary) return std::unexpected(glesLibrary.error());
#ifdef _WIN32
  if (auto compiler = open(kCompilerLibrary); !compiler) return std::unexpected(compiler.error());
#endif
  std::string missing;
  auto resolve = [&missing](void* library, const char* library_name, const char* name) -> void* {
    void* f = egl::sharedLibrarySymbol(library, name);
    // Only the first missing symbol is reported, but resolution carries on through both lists.
    if (!f && missing.empty()) missing = std::string("egl: failed to load ") + library_name + ": no " + name;
    return f;
  };
#define UI_GPU_RESOLVE_EGL(name, type) api.name = reinterpret_cast<type>(resolve(*eglLibrary, kEglLibrary, #name));
#define UI_GPU_RESOLVE_GLES(name, type) api.name = reinterpret_cast<type>(resolve(*glesLibrary, kGlesLibrary, #name));
  UI_GPU_EGL_FUNCTIONS(UI_GPU_RESOLVE_EGL)
  UI_GPU_GLES_FUNCTIONS(UI_GPU_RESOLVE_GLES)
#undef UI_GPU_RESOLVE_EGL
#undef UI_GPU_RESOLVE_GLES
  if (!missing.empty()) return std::unexpected(Error{missing});
  return &api;
}

}  // namespace

const Result<const LoadedApi*>& loadApi() {
  // A function-local static is initialised once, even under concurrent first calls.
  static const Result<const LoadedApi*> loaded = load();
  return loaded;
}

}  // namespace ui::gpu
