#pragma once
// The fonts installed on the system, as the platform's source describes them. Each platform has
// one source (font/installed/<source>/) that defines scanInstalledFonts(); the rest of the
// toolkit sees only this. Font files are opened only when a character needs one of them.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/coverage.h"
#include "font/font_match.h"

namespace ui::font {

struct InstalledFont {
  std::vector<std::string> families;  // every name the font gives its family
  MatchTraits traits;
  std::string path;
  int index = 0;                      // the face within the file
  Coverage coverage;

  bool hasChar(char32_t c) const { return coverage.contains(c); }
};

class InstalledFonts {
 public:
  virtual ~InstalledFonts() = default;

  // In a fixed order (by family, path and index), so that the fallback is stable.
  virtual std::span<const InstalledFont> fonts() const = 0;

  // The families that the platform substitutes for `family`, in its order, without it.
  virtual std::vector<std::string> substitutes(std::string_view family) const = 0;
};

// The platform's scan. Never fails: every problem leaves fewer (or no) fonts, noted as a text
// debug line.
std::unique_ptr<InstalledFonts> scanInstalledFonts();

// The process's scan, made by the first caller (a second caller waits and shares it). Nothing
// calls it before a character needs a font that the program does not carry.
const InstalledFonts& installedFonts();

}  // namespace ui::font
