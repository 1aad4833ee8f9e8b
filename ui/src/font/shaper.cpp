/*
 * Turns UTF-8 text and a font request into positioned glyphs. The text is decoded into characters
 * with their byte offsets, and each character gets a face from the font map, remembered per
 * request. Consecutive characters that share a face are shaped together as one HarfBuzz run. The
 * glyphs are then copied into a shape cache keyed by text, request and pixel size. Returned spans
 * point into that cache, so one stays valid only until a later insert takes over its entry.
 */
#include "ui/shaper.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "font/debug.h"
#include "font/font_map.h"
#include "font/installed_fonts.h"
#include "font/shape_cache.h"

namespace ui {

namespace {

// Enough for every text of a few steady frames, small enough to stay cheap.
constexpr std::size_t shapeCacheEntries = 256;
// Distinct requests are few (one per style in use); past this many their choices start afresh.
constexpr std::size_t maxRequests = 64;

// Characters that belong with the one before them rather than starting a face search:
// combining marks, joiners and variation selectors.
bool attachesToPrevious(char32_t c) {
  // The three mark categories are matched by general category; default-ignorables cover joiners
  // and variation selectors.
  const auto type = u_charType(UChar32(c));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
         u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

struct RequestState {
  std::string typeface;
  FontStyle style = FontStyle::Regular;
  int weightClass = 400;
  font::RequestPlan plan;
  // Remembers the face chosen for each character, so map->choose runs once per character and
  // request.
  std::unordered_map<char32_t, const font::FtFont*> choices;
};

}  // namespace

struct Shaper::Impl {
  ShaperConfig config;
  std::optional<font::FontMap> map;  // made at set-up
  std::vector<RequestState> requests;
  font::ShapeCache shaped{shapeCacheEntries};

  // Reused between misses so shaping a new text allocates as little as it can.
  font::HbBuffer buffer{hb_buffer_create()};
  std::vector<std::pair<char32_t, std::uint32_t>> chars;  // character, byte offset
  std::vector<const font::FtFont*> faces;
  std::vector<ShapedGlyph> glyphs;

  void setUp() {
    if (map) return;  // set-up happens once per shaper
    // The installed fonts are scanned only when a character first needs them.
    font::InstalledFontsSource installed;
    if (!config.noInstalledFonts) installed = [] { return &font::installedFonts(); };
    map.emplace(config.collection, std::move(installed));
    font::textDebug("shaper set up with " + std::to_string(config.collection.size()) + " faces of its own" +
                    (config.noInstalledFonts ? "" : "; installed fonts when a character needs them"));
  }

  // States are matched on the weight class, so weights with the same class share one state. The
  // 65th distinct request clears every state, plans and choices included. Cache keys copy their
  // typeface, so clearing leaves cached results intact.
  RequestState& request(const FontRequest& r) {
    setUp();
    const int wc = weightClass(r.weight);
    for (RequestState& s : requests) {
      if (s.typeface == r.typeface && s.style == r.style && s.weightClass == wc) return s;
    }
    if (requests.size() >= maxRequests) requests.clear();
    RequestState& s = requests.emplace_back();
    s.typeface.assign(r.typeface);
    s.style = r.style;
    s.weightClass = wc;
    s.plan = map->plan(r.typeface, r.style, wc);
    return s;
  }

  const font::FtFont& faceFor(char32_t c, RequestState& s) {
    if (auto it = s.choices.find(c); it != s.choices.end()) return *it->second;
    const font::FtFont& f = map->choose(c, s.plan);
    s.choices.emplace(c, &f);
    return f;
  }

  void decode(std::string_view text) {
    chars.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU indexes with int32, so bytes past INT32_MAX are not decoded. Ill-formed bytes become
    // U+FFFD, and each character keeps the offset of its first byte: "é!" gives (U+00E9, 0) and
    // ('!', 2).
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    for (std::int32_t i = 0; i < length;) {
      const std::int32_t start = i;
      UChar32 c = 0;
      U8_NEXT_OR_FFFD(bytes, i, length, c);
      chars.emplace_back(char32_t(c), std::uint32_t(start));
    }
  }

  void shapeRun(std::size_t begin, std::size_t end, const font::FtFont& face, int pixelSize) {
    hb_buffer_t* b = buffer.get();
    hb_buffer_clear_contents(b);
    hb_buffer_set_content_type(b, HB_BUFFER_CONTENT_TYPE_UNICODE);
    // The byte offset is used as the cluster, so each glyph's cluster points into the whole text,
    // not into the run.
    for (std::size_t i = begin; i < end; ++i) hb_buffer_add(b, chars[i].first, chars[i].second);
    hb_buffer_guess_segment_properties(b);
    face.shape(b, pixelSize);
    unsigned int n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, nullptr);
    for (unsigned int i = 0; i < n; ++i) {
      glyphs.push_back(ShapedGlyph{&face, info[i].codepoint, info[i].cluster, pos[i].x_advance,
                                   pos[i].x_offset, pos[i].y_offset});
    }
  }

  std::span<const ShapedGlyph> shape(std::string_view text, const FontRequest& r, int pixelSize) {
    // Sizes outside 1..maxPixelSize give no glyphs and cache nothing.
    if (pixelSize < 1 || pixelSize > font::FtFont::maxPixelSize) return {};
    RequestState& s = request(r);
    const font::ShapeKey key{text, s.typeface, s.style, s.weightClass, pixelSize};
    if (const auto* hit = shaped.find(key)) return *hit;

    decode(text);
    faces.clear();
    for (const auto& [c, offset] : chars) {
      const font::FtFont* prev = faces.empty() ? nullptr : faces.back();
      // A mark keeps the previous face when that face covers it, or when it is default-ignorable
      // and needs no glyph. Otherwise it picks its own face, which can split the run.
      if (prev != nullptr && attachesToPrevious(c) &&
          (prev->hasChar(c) || u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))) {
        faces.push_back(prev);
      } else {
        faces.push_back(&faceFor(c, s));
      }
    }
    glyphs.clear();
    // A run ends at each change of face: faces A A B A give the runs [0,2), [2,3) and [3,4). Empty
    // text makes no runs and caches an empty result.
    for (std::size_t begin = 0; begin < chars.size();) {
      std::size_t end = begin + 1;
      while (end < chars.size() && faces[end] == faces[begin]) ++end;
      shapeRun(begin, end, *faces[begin], pixelSize);
      begin = end;
    }
    // The cached copy is returned, not the scratch vector that the next miss reuses.
    return shaped.insert(key, glyphs);
  }
};

// Set-up is left to the first request or to lastResort.
Shaper::Shaper() : impl_(std::make_unique<Impl>()) {}

Shaper::Shaper(CollectionOption collection) : impl_(std::make_unique<Impl>()) {
  collection.apply(impl_->config);
  impl_->setUp();
}

Shaper::Shaper(ShaperConfig config) : impl_(std::make_unique<Impl>()) {
  impl_->config = std::move(config);
  impl_->setUp();
}

Shaper::~Shaper() = default;

std::span<const ShapedGlyph> Shaper::shape(std::string_view utf8, const FontRequest& request, int pixelSize) {
  return impl_->shape(utf8, request, pixelSize);
}

const Font& Shaper::faceFor(char32_t c, const FontRequest& request) {
  return impl_->faceFor(c, impl_->request(request));
}

const Font& Shaper::lastResort() {
  impl_->setUp();
  // setUp is called first because the default constructor does not build the map.
  return impl_->map->lastResort();
}

CollectionOption withCollection(std::span<const FontFace> faces) { return CollectionOption{faces}; }

}  // namespace ui
