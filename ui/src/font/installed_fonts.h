#pragma once
// The installed fonts, as fontconfig knows them. fontconfig's own cache plays the part of the
// font index: it is read instead of the font files, which are opened only when a character needs
// one of them.
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/font_match.h"
#include "font/handles.h"

namespace ui::font {

struct InstalledFont {
  std::vector<std::string> families;  // every name the font gives its family
  MatchTraits traits;
  std::string path;
  int index = 0;
  const FcCharSet* charset = nullptr;  // owned by the scan that found the font

  bool hasChar(char32_t c) const { return charset != nullptr && FcCharSetHasChar(charset, c); }
};

class InstalledFonts {
 public:
  // Scans with the configuration in `configFile`, or fontconfig's usual configuration when it is
  // empty. Never fails: every problem leaves fewer (or no) fonts, noted as a text debug line.
  static std::unique_ptr<InstalledFonts> scan(const std::string& configFile = {});

  std::span<const InstalledFont> fonts() const { return fonts_; }

  // The families that the configuration substitutes for `family`, in its order, without it.
  std::vector<std::string> substitutes(std::string_view family) const;

 private:
  InstalledFonts() = default;

  mutable std::mutex mutex_;  // fontconfig calls on config_
  FcConfigPtr config_;
  FcFontSetPtr set_;
  std::vector<InstalledFont> fonts_;
};

// The process's scan, made by the first caller (a second caller waits and shares it).
const InstalledFonts& installedFonts();

}  // namespace ui::font
