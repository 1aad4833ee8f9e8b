#include "font/installed_fonts.h"

#include <algorithm>
#include <string>
#include <optional>
#include <tuple>

#include "font/debug.h"

namespace ui::font {

namespace {

// FreeType opens these and HarfBuzz shapes them through FreeType.
bool usableFormat(const FcPattern* p) {
  FcChar8* format = nullptr;
  if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view f(reinterpret_cast<const char*>(format));
  return f == "TrueType" || f == "CFF";
}

std::optional<InstalledFont> describe(const FcPattern* p) {
  FcBool scalable = FcFalse, variable = FcFalse;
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
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    font.families.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (font.families.empty()) return std::nullopt;
  int slant = FC_SLANT_ROMAN, weight = FC_WEIGHT_REGULAR, width = FC_WIDTH_NORMAL;
  FcPatternGetInteger(p, FC_SLANT, 0, &slant);
  FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(p, FC_WIDTH, 0, &width);
  font.traits.style = slant == FC_SLANT_ROMAN ? FontStyle::Regular : FontStyle::Italic;
  font.traits.weightClass = FcWeightToOpenType(weight);
  font.traits.width = width;
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(p, FC_CHARSET, 0, &charset) != FcResultMatch) return std::nullopt;
  font.charset = charset;
  return font;
}

}  // namespace

std::unique_ptr<InstalledFonts> InstalledFonts::scan(const std::string& configFile) {
  auto out = std::unique_ptr<InstalledFonts>(new InstalledFonts());
  if (configFile.empty()) {
    out->config_.reset(FcInitLoadConfigAndFonts());
  } else {
    FcConfigPtr config(FcConfigCreate());
    if (config && FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(configFile.c_str()), FcFalse) &&
        FcConfigBuildFonts(config.get())) {
      out->config_ = std::move(config);
    }
  }
  if (!out->config_) {
    textDebug("no fontconfig configuration; installed fonts are not used");
    return out;
  }

  FcPatternPtr all(FcPatternCreate());
  FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_SLANT, FC_WEIGHT, FC_WIDTH, FC_FILE, FC_INDEX,
                                          FC_CHARSET, FC_SCALABLE, FC_VARIABLE, FC_FONTFORMAT, nullptr));
  if (!all || !objects) return out;
  out->set_.reset(FcFontList(out->config_.get(), all.get(), objects.get()));
  if (!out->set_) {
    textDebug("fontconfig listed no fonts; installed fonts are not used");
    return out;
  }
  for (int i = 0; i < out->set_->nfont; ++i) {
    if (auto f = describe(out->set_->fonts[i])) out->fonts_.push_back(std::move(*f));
  }
  // fontconfig's listing order follows its cache files; a fixed order keeps the fallback stable.
  std::ranges::sort(out->fonts_, [](const InstalledFont& a, const InstalledFont& b) {
    return std::tie(a.families.front(), a.path, a.index) < std::tie(b.families.front(), b.path, b.index);
  });
  textDebug(std::to_string(out->fonts_.size()) + " installed fonts found");
  return out;
}

std::vector<std::string> InstalledFonts::substitutes(std::string_view family) const {
  std::vector<std::string> out;
  if (!config_) return out;
  std::lock_guard lock(mutex_);
  FcPatternPtr p(FcPatternCreate());
  if (!p) return out;
  const std::string name(family);
  FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!FcConfigSubstitute(config_.get(), p.get(), FcMatchPattern)) return out;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(p.get(), FC_FAMILY, i, &s) == FcResultMatch; ++i) {
    std::string sub(reinterpret_cast<const char*>(s));
    if (sub != name) out.push_back(std::move(sub));
  }
  return out;
}

const InstalledFonts& installedFonts() {
  // Never destroyed: shapers on other threads may still refer to it while the process exits.
  static const InstalledFonts* const fonts = InstalledFonts::scan().release();
  return *fonts;
}

}  // namespace ui::font

#if defined(__SANITIZE_ADDRESS__)
// fontconfig stores its patterns' and charsets' inner pointers as offsets, so LeakSanitizer cannot
// see that the process-wide scan still holds them, and it keeps some parser state until FcFini.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
