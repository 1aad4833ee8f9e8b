#pragma once
// Recognises the fatal log's dated line, "YYYY/MM/DD HH:MM:SS text", whatever the clock said.
#include <cstddef>
#include <string_view>

namespace testsupport {

// "YYYY/MM/DD HH:MM:SS " with every field in range.
inline bool isHeader(std::string_view h) {
  if (h.size() != 20) return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (h[i] < '0' || h[i] > '9') return false;
  auto two = [&](std::size_t i) { return (h[i] - '0') * 10 + (h[i + 1] - '0'); };
  return h[4] == '/' && h[7] == '/' && h[10] == ' ' && h[13] == ':' && h[16] == ':' && h[19] == ' ' &&
         two(5) >= 1 && two(5) <= 12 && two(8) >= 1 && two(8) <= 31 && two(11) <= 23 &&
         two(14) <= 59 && two(17) <= 60;
}

// The header followed by exactly `rest`.
inline bool isDatedLine(std::string_view line, std::string_view rest) {
  return line.size() == 20 + rest.size() && isHeader(line.substr(0, 20)) && line.substr(20) == rest;
}

}  // namespace testsupport
