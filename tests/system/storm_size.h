#pragma once
// How big a storm test makes its storm: short in the everyday suite, full when VUREL_STORM=full
// (scripts/storm).
#include <cstdlib>
#include <cstring>

namespace harness {

inline int stormCount(int everyday, int full) {
  const char* mode = std::getenv("VUREL_STORM");
  return mode && std::strcmp(mode, "full") == 0 ? full : everyday;
}

}  // namespace harness
