# Cross-builds for 64-bit Windows with mingw-w64 (posix threads, for std::thread), against the
# libraries that scripts/windows/deps builds, and runs what it builds under Wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DVUREL_MINGW_PREFIX=$(scripts/windows/deps)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(VUREL_MINGW_PREFIX "$ENV{VUREL_MINGW_PREFIX}" CACHE PATH "Prefix of the cross-built libraries")
if(NOT VUREL_MINGW_PREFIX)
  message(FATAL_ERROR "VUREL_MINGW_PREFIX is not set: pass the folder that scripts/windows/deps prints")
endif()
# try_compile projects run this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VUREL_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH ${VUREL_MINGW_PREFIX} /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must see only the cross-built libraries, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} ${VUREL_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Static through and through: the programs then need only the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run)
