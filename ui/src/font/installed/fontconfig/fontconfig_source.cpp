/*
 * Lists installed fonts through fontconfig and answers family substitutions from its
 * configuration. The constructor loads a configuration, lists every font with the properties
 * describe reads, keeps the ones describe accepts and sorts them. fonts() then serves that fixed
 * list. Coverage comes from fontconfig's charsets, so no font file is opened here. When no
 * configuration loads, the list stays empty and substitutes gives nothing.
 */
#include "font/installed/fontconfig/fontconfig_source.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include <fontconfig/fontconfig.h>

#include "font/debug.h"

namespace ui::font {

namespace {

struct FcConfigFree { void operator()(FcConfig* c) const { FcConfigDestroy(c); } };
struct FcPatternFree { void operator()(FcPattern* p) const { FcPatternDestroy(p); } };
struct FcObjectSetFree { void operator()(FcObjectSet* o) const { FcObjectSetDestroy(o); } };
struct FcFontSetFree { void operator()(FcFontSet* s) const { FcFontSetDestroy(s); } };
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigFree>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternFree>;
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetFree>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetFree>;

// FreeType opens these and HarfBuzz shapes them through FreeType.
bool usableFormat(const FcPattern* p) {
  FcChar8* format = nullptr;
  // A pattern with no format is dropped as well.
  if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF";
}

Coverage coverageOf(const FcCharSet* charset) {
  Coverage out;
  // Each page's bitmap lands in map, one bit per character in 32-bit words; next is the cursor
  // that FcCharSetNextPage advances.
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = 0;
  for (FcChar32 page = FcCharSetFirstPage(charset, map, &next); page != FC_CHARSET_DONE;
       page = FcCharSetNextPage(charset, map, &next)) {
    for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
      // Each run of set bits is a range of characters.
      const char32_t base = page + FcChar32(word) * 32;
      // bits is 64-bit so that a word of 32 set bits still gets a valid mask. For example, word
      // 0b01110110 at base 0x40 adds 0x41 to 0x42 and 0x44 to 0x46.
      for (std::uint64_t bits = map[word]; bits != 0;) {
        const int first = std::countr_zero(bits);
        const int length = std::countr_one(bits >> first);
        out.add(base + char32_t(first), base + char32_t(first + length - 1));
        bits &= ~(((std::uint64_t(1) << length) - 1) << first);
      }
    }
  }
  return out;
}

std::optional<InstalledFont> describe(const FcPattern* p) {
  FcBool scalable = FcFalse, variable = FcFalse;
  // Bitmap-only fonts are left out, because FtFont refuses faces without outlines.
  if (FcPatternGetBool(p, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return std::nullopt;
  // A variable font's own entry stands beside its named instances, which are listed as well.
  if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) return std::nullopt;
  if (!usableFormat(p)) return std::nullopt;

  InstalledFont font;
  FcChar8* file = nullptr;
  if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  font.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(p, FC_INDEX, 0, &font.index);
  FcChar8* family = nullptr;
  // All family names are kept in the pattern's order; the sort below keys on the first one.
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    font.families.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (font.families.empty()) return std::nullopt;
  // A missing slant, weight or width leaves roman, regular and normal width.
  int slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL;
  FcPatternGetInteger(p, FC_SLANT, 0, &slant);
  FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(p, FC_WIDTH, 0, &width);
  // Any slant other than roman, oblique included, counts as Italic.
  font.traits.style = slant == FC_SLANT_ROMAN ? FontStyle::Regular : FontStyle::Italic;
  // FcWeightToOpenType maps fontconfig's weight scale onto the OpenType weight classes that
  // bestMatch compares. fontconfig widths are already percentages, with 100 as normal.
  font.traits.weightClass = FcWeightToOpenType(weight);
  font.traits.width = width;
  FcCharSet* charset = nullptr;
  // A font without a charset is dropped, since its coverage would be unknown.
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &charset) != FcResultMatch) return std::nullopt;
  font.coverage = coverageOf(charset);
  return font;
}

class FontconfigFonts final : public InstalledFonts {
 public:
  explicit FontconfigFonts(const std::string& configFile);

  std::span<const InstalledFont> fonts() const override { return fonts_; }
  std::vector<std::string> substitutes(std::string_view family) const override;

 private:
  mutable std::mutex mutex_;  // fontconfig calls on config_
  FcConfigPtr config_;
  std::vector<InstalledFont> fonts_;
};

FontconfigFonts::FontconfigFonts(const std::string& configFile) {
  if (configFile.empty()) {
    config_.reset(FcInitLoadConfigAndFonts());
  } else {
    FcConfigPtr config(FcConfigCreate());
    // With complain set to FcFalse, fontconfig does not report a missing file; any failing step
    // leaves config_ null.
    if (config && FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(configFile.c_str()), FcFalse) &&
        FcConfigBuildFonts(config.get())) {
      config_ = std::move(config);
    }
  }
  if (!config_) {
    textDebug("no fontconfig configuration; installed fonts are not used");
    return;
  }

  FcPatternPtr all(FcPatternCreate());
  FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_SLANT, FC_WEIGHT, FC_WIDTH, FC_FILE, FC_INDEX,
                                          FC_CHARSET, FC_SCALABLE, FC_VARIABLE, FC_FONTFORMAT, nullptr));
  if (!all || !objects) return;
  // The empty pattern matches every font, and objects limit each listed pattern to what describe
  // reads.
  const FcFontSetPtr set(FcFontList(config_.get(), all.get(), objects.get()));
  if (!set) {
    textDebug("fontconfig listed no fonts; installed fonts are not used");
    return;
  }
  for (int i = 0; i < set->nfont; ++i) {
    if (auto f = describe(set->fonts[i])) fonts_.push_back(std::move(*f));
  }
  // fontconfig's listing order follows its cache files; a fixed order keeps the fallback stable.
  std::ranges::sort(fonts_, [](const InstalledFont& a, const InstalledFont& b) {
    // families.front() is valid here because describe drops fonts with no family. Fonts with the
    // same first family are ordered by path, then by face index.
    return std::tie(a.families.front(), a.path, a.index) < std::tie(b.families.front(), b.path, b.index);
  });
}

std::vector<std::string> FontconfigFonts::substitutes(std::string_view family) const {
  std::vector<std::string> out;
  if (!config_) return out;
  // mutex_ serialises the fontconfig calls on config_ made here.
  std::lock_guard lock(mutex_);
  FcPatternPtr p(FcPatternCreate());
  if (!p) return out;
  const std::string name(family);
  FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // FcMatchPattern substitution appends to FC_FAMILY the families the configuration gives for the
  // name, such as those set up for a generic name like sans-serif.
  if (!FcConfigSubstitute(config_.get(), p.get(), FcMatchPattern)) return out;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(p.get(), FC_FAMILY, i, &s) == FcResultMatch; ++i) {
    std::string sub(reinterpret_cast<const char*>(s));
    // Only the exact requested spelling is left out; the other entries keep fontconfig's order.
    if (sub != name) out.push_back(std::move(sub));
  }
  return out;
}

}  // namespace

std::unique_ptr<InstalledFonts> scanFontconfig(const std::string& configFile) {
  return std::make_unique<FontconfigFonts>(configFile);
}

std::unique_ptr<InstalledFonts> scanInstalledFonts() { return scanFontconfig({}); }

}  // namespace ui::font

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps some parser state until FcFini, which nothing calls before the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
