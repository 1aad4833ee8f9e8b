#pragma once
// Which OpenGL ES the current context offers.
#include <cstdio>

namespace ui::gpu {

// The major version of an "OpenGL ES N.M ..." version string, 0 when it is not one.
inline int esMajorVersion(const char* version) {
  int major = 0, minor = 0;
  if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major;
}

}  // namespace ui::gpu
