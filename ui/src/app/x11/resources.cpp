/*
 * Pulls Xft.dpi out of resource database text: it splits the text into lines, trims each name and
 * value, and parses the value as a float.
 */
#include "app/x11/resources.h"

#include <charconv>

namespace ui::x11 {
namespace {

// Strips spaces and tabs from both ends, and a trailing carriage return, so CRLF lines compare
// equal.
std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<float> xftDpi(std::string_view resources) {
  std::optional<float> found;
  // One "name:\tvalue" entry per line; the last entry of a name wins, as in the resource manager.
  while (!resources.empty()) {
    std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    // On the last line, with no newline, the whole rest is consumed and the loop ends.
    resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") continue;
    std::string_view value = trim(line.substr(colon + 1));
    float dpi = 0;
    auto [rest, ec] = std::from_chars(value.data(), value.data() + value.size(), dpi);
    // The number must use up the whole value, so "96px" fails; a failed entry also clears any
    // earlier good one.
    if (ec != std::errc() || rest != value.data() + value.size()) {
      found.reset();
      continue;
    }
    found = dpi;
  }
  return found;
}

}  // namespace ui::x11
