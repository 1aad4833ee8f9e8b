#pragma once
// What a failing program leaves on standard error: exactly one dated line.
//
//   auto text = harness::fatalText(p.stderrText());   // the text after the date and time
//   ASSERT_TRUE(text) << p.stderrText();               // nothing else was written
#include <cctype>
#include <optional>
#include <string>

namespace harness {

// The text of one fatal line, "YYYY/MM/DD HH:MM:SS text\n", when `out` is exactly that.
inline std::optional<std::string> fatalText(const std::string& out) {
  const std::string form = "dddd/dd/dd dd:dd:dd ";
  if (out.size() < form.size() + 1 || out.back() != '\n') return std::nullopt;
  for (std::size_t i = 0; i < form.size(); ++i) {
    bool ok = form[i] == 'd' ? std::isdigit(static_cast<unsigned char>(out[i])) != 0 : out[i] == form[i];
    if (!ok) return std::nullopt;
  }
  auto field = [&](std::size_t at) { return std::stoi(out.substr(at, 2)); };
  if (field(5) < 1 || field(5) > 12 || field(8) < 1 || field(8) > 31 || field(11) > 23 || field(14) > 59 ||
      field(17) > 59) {
    return std::nullopt;
  }
  std::string text = out.substr(form.size(), out.size() - form.size() - 1);
  if (text.find('\n') != std::string::npos) return std::nullopt;  // one line only
  return text;
}

inline bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace harness
