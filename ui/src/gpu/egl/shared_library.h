#pragma once
// Opening a shared library at run time and finding its functions: dlopen on Linux, LoadLibraryW
// on Windows. Libraries opened here stay loaded for the life of the process.
#include <string>

#include "ui/error.h"

namespace ui::gpu::egl {

// The library's handle, or the system's message for why it could not be opened.
Result<void*> openSharedLibrary(const char* name);
// The function's address, or null when the library has none of that name.
void* sharedLibrarySymbol(void* library, const char* name);

}  // namespace ui::gpu::egl
