#pragma once
// The EGL and OpenGL ES entry points, loaded from libEGL and libGLESv2 at run time, so that a
// machine without them gets a fatal-log line instead of the dynamic loader's refusal to start.
//
// The rest of the GPU code calls them by their usual names: the thin wrappers below, in this
// namespace, hide the headers' prototypes (which nothing links). They may be called only after
// loadApi() has succeeded.
#ifndef EGL_NO_X11
#define EGL_NO_X11
#endif
// On Windows the native types are the system's own (HDC, HWND), so argument-dependent lookup
// would pick the headers' prototypes, which nothing links, over the wrappers below.
#ifdef _WIN32
#define EGL_EGL_PROTOTYPES 0
#define GL_GLES_PROTOTYPES 0
#endif
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "ui/error.h"

// Every entry point the back end uses: X(name, pointer type).
#define UI_GPU_EGL_FUNCTIONS(X)                                          \
  X(eglBindAPI, PFNEGLBINDAPIPROC)                                       \
  X(eglChooseConfig, PFNEGLCHOOSECONFIGPROC)                             \
  X(eglCreateContext, PFNEGLCREATECONTEXTPROC)                           \
  X(eglCreatePlatformWindowSurface, PFNEGLCREATEPLATFORMWINDOWSURFACEPROC) \
  X(eglCreateWindowSurface, PFNEGLCREATEWINDOWSURFACEPROC)               \
  X(eglDestroyContext, PFNEGLDESTROYCONTEXTPROC)                         \
  X(eglDestroySurface, PFNEGLDESTROYSURFACEPROC)                         \
  X(eglGetConfigAttrib, PFNEGLGETCONFIGATTRIBPROC)                       \
  X(eglGetCurrentContext, PFNEGLGETCURRENTCONTEXTPROC)                   \
  X(eglGetCurrentSurface, PFNEGLGETCURRENTSURFACEPROC)                   \
  X(eglGetDisplay, PFNEGLGETDISPLAYPROC)                                 \
  X(eglGetError, PFNEGLGETERRORPROC)                                     \
  X(eglGetPlatformDisplay, PFNEGLGETPLATFORMDISPLAYPROC)                 \
  X(eglInitialize, PFNEGLINITIALIZEPROC)                                 \
  X(eglMakeCurrent, PFNEGLMAKECURRENTPROC)                               \
  X(eglQueryString, PFNEGLQUERYSTRINGPROC)                               \
  X(eglReleaseThread, PFNEGLRELEASETHREADPROC)                           \
  X(eglSwapBuffers, PFNEGLSWAPBUFFERSPROC)                               \
  X(eglSwapInterval, PFNEGLSWAPINTERVALPROC)                             \
  X(eglTerminate, PFNEGLTERMINATEPROC)

#define UI_GPU_GLES_FUNCTIONS(X)                                                    \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                        \
  X(glAttachShader, PFNGLATTACHSHADERPROC)                                          \
  X(glBindBuffer, PFNGLBINDBUFFERPROC)                                              \
  X(glBindTexture, PFNGLBINDTEXTUREPROC)                                            \
  X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                                    \
  X(glBlendFunc, PFNGLBLENDFUNCPROC)                                                \
  X(glBufferData, PFNGLBUFFERDATAPROC)                                              \
  X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                                        \
  X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                      \
  X(glClear, PFNGLCLEARPROC)                                                        \
  X(glClearColor, PFNGLCLEARCOLORPROC)                                              \
  X(glColorMask, PFNGLCOLORMASKPROC)                                                \
  X(glCompileShader, PFNGLCOMPILESHADERPROC)                                        \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                                        \
  X(glCreateShader, PFNGLCREATESHADERPROC)                                          \
  X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                        \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                                        \
  X(glDeleteShader, PFNGLDELETESHADERPROC)                                          \
  X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                      \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                              \
  X(glDetachShader, PFNGLDETACHSHADERPROC)                                          \
  X(glDisable, PFNGLDISABLEPROC)                                                    \
  X(glDrawElements, PFNGLDRAWELEMENTSPROC)                                          \
  X(glEnable, PFNGLENABLEPROC)                                                      \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)                    \
  X(glGenBuffers, PFNGLGENBUFFERSPROC)                                              \
  X(glGenTextures, PFNGLGENTEXTURESPROC)                                            \
  X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                                    \
  X(glGetError, PFNGLGETERRORPROC)                                                  \
  X(glGetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC) \
  X(glGetIntegerv, PFNGLGETINTEGERVPROC)                                            \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                                \
  X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                                          \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                                  \
  X(glGetShaderiv, PFNGLGETSHADERIVPROC)                                            \
  X(glGetString, PFNGLGETSTRINGPROC)                                                \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                              \
  X(glLinkProgram, PFNGLLINKPROGRAMPROC)                                            \
  X(glPixelStorei, PFNGLPIXELSTOREIPROC)                                            \
  X(glScissor, PFNGLSCISSORPROC)                                                    \
  X(glShaderSource, PFNGLSHADERSOURCEPROC)                                          \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                                              \
  X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                                        \
  X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                        \
  X(glUniform1i, PFNGLUNIFORM1IPROC)                                                \
  X(glUniform2f, PFNGLUNIFORM2FPROC)                                                \
  X(glUseProgram, PFNGLUSEPROGRAMPROC)                                              \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                            \
  X(glViewport, PFNGLVIEWPORTPROC)

namespace ui::gpu {

struct LoadedApi {
#define UI_GPU_POINTER(name, type) type name = nullptr;
  UI_GPU_EGL_FUNCTIONS(UI_GPU_POINTER)
  UI_GPU_GLES_FUNCTIONS(UI_GPU_POINTER)
#undef UI_GPU_POINTER
};

// Loads the libraries once per process, in order (libEGL, libGLESv2; on Windows also
// d3dcompiler_47, which libGLESv2 needs there), and resolves every entry point. A failure is
// remembered: later calls give the same error, "egl: failed to load <library>: <system message>".
const Result<const LoadedApi*>& loadApi();

#define UI_GPU_WRAPPER(name, type)                     \
  template <class... Args>                             \
  inline auto name(Args... args) {                     \
    return (*loadApi())->name(args...);                \
  }
UI_GPU_EGL_FUNCTIONS(UI_GPU_WRAPPER)
UI_GPU_GLES_FUNCTIONS(UI_GPU_WRAPPER)
#undef UI_GPU_WRAPPER

}  // namespace ui::gpu
