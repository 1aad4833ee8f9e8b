#pragma once
// A Font parsed by FreeType, shaped through HarfBuzz's FreeType integration.
//
// FreeType faces are not thread-safe, and the renderer rasterises on the UI thread while the
// window task may shape: every use of the FT_Face (and of the hb_font_t over it) holds mutex_.
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "font/coverage.h"
#include "font/handles.h"
#include "ui/error.h"
#include "ui/font.h"

namespace ui::font {

class FtFont final : public Font {
 public:
  // `data` must outlive the font (the embedded collection lives as long as the process).
  static Result<std::shared_ptr<FtFont>> fromMemory(std::span<const unsigned char> data,
                                                    std::string_view name);
  // Opens face `index` of a font file; the file stays open while the font lives.
  static Result<std::shared_ptr<FtFont>> fromFile(const std::string& path, int index);

  std::string_view family() const override { return family_; }
  FontStyle style() const override { return style_; }
  int declaredWeightClass() const override { return weightClass_; }
  int unitsPerEm() const override { return unitsPerEm_; }
  int ascent() const override { return ascent_; }
  int descent() const override { return descent_; }
  int lineGap() const override { return lineGap_; }
  bool hasChar(char32_t c) const override;
  GlyphBitmap rasterize(std::uint32_t glyph, int pixelSize, int subpixel64) const override;
  // From the outline's control box, rounded outwards to whole pixels as FreeType sizes its
  // bitmaps, so it matches rasterize() without drawing anything.
  InkBounds inkBounds(std::uint32_t glyph, int pixelSize) const override;

  // Shapes the buffer's text with this face at `pixelSize` px; positions come out in 1/64 px.
  void shape(hb_buffer_t* buffer, int pixelSize) const;

  // The characters mapped.
  const Coverage& coverage() const { return coverage_; }

  // Faces accept pixel sizes from 1 to this.
  static constexpr int maxPixelSize = 0xFFFF;

 private:
  FtFont() = default;
  static Result<std::shared_ptr<FtFont>> finish(FtLibrary library, FT_Face face, std::string_view name);

  mutable std::mutex mutex_;
  // Declared in creation order so that they are released in reverse.
  FtLibrary library_;
  FtFace face_;
  HbFont hbFont_;

  std::string family_;
  FontStyle style_ = FontStyle::Regular;
  int weightClass_ = 400;
  int unitsPerEm_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
  Coverage coverage_;
};

}  // namespace ui::font
