/*
 * Checks the built-in font collection against a fixed table of twelve faces, each with its family,
 * style, weight and vertical metrics. The tests also confirm that every face covers the same
 * characters, that the embedded TrueType files have a plausible total size, and that all callers
 * and threads receive the same shared face array.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "font/builtin_data.h"
#include "font/ft_font.h"
#include "ui/font.h"

namespace {

// declared is the weight class the font reports, filed is the weight the collection lists the face
// under, and the metrics are in font units at 2048 per em.
struct Expected {
  const char* family;
  ui::FontStyle style;
  int declared;
  ui::FontWeight filed;
  int ascent, descent, lineGap;
};

constexpr auto R = ui::FontStyle::Regular;
constexpr auto I = ui::FontStyle::Italic;
constexpr auto N = ui::FontWeight::Normal;
constexpr auto SB = ui::FontWeight::SemiBold;
constexpr auto M = ui::FontWeight::Medium;

// The order is checked too: Go Mono lists regular 600 before italic 600 and then italic 400.
const Expected expected[12] = {
    {"Go", R, 400, N, 1935, 432, 0},           {"Go", I, 400, N, 1935, 432, 0},
    {"Go", R, 600, SB, 1935, 432, 0},          {"Go", I, 600, SB, 1935, 432, 0},
    {"Go Medium", R, 500, M, 1935, 432, 0},    {"Go Medium", I, 500, M, 1935, 432, 0},
    {"Go Mono", R, 400, N, 1935, 432, 0},      {"Go Mono", R, 600, SB, 1935, 432, 0},
    {"Go Mono", I, 600, SB, 1935, 432, 0},     {"Go Mono", I, 400, N, 1935, 432, 0},
    {"Go Smallcaps", R, 400, N, 1579, 395, 393}, {"Go Smallcaps", I, 400, N, 1579, 395, 393},
};

TEST(BuiltinCollection, TwelveFacesInOrderWithFamilyStyleAndWeight) {
  auto faces = ui::builtinCollection();
  ASSERT_EQ(faces.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE("face " + std::to_string(i + 1));
    const auto& e = expected[i];
    const auto& f = faces[i];
    ASSERT_NE(f.font, nullptr);
    EXPECT_EQ(f.typeface, e.family);
    EXPECT_EQ(f.font->family(), e.family);
    EXPECT_EQ(f.style, e.style);
    EXPECT_EQ(f.font->style(), e.style);
    EXPECT_EQ(f.font->declaredWeightClass(), e.declared);
    EXPECT_EQ(f.weight, e.filed);
    EXPECT_EQ(f.font->unitsPerEm(), 2048);
    EXPECT_EQ(f.font->ascent(), e.ascent);
    EXPECT_EQ(f.font->descent(), e.descent);
    EXPECT_EQ(f.font->lineGap(), e.lineGap);
  }
}

TEST(BuiltinCollection, FacesShareOneRepertoireOfLatinGreekCyrillicAndSymbols) {
  auto faces = ui::builtinCollection();
  ASSERT_EQ(faces.size(), 12u);
  for (const auto& f : faces) {
    SCOPED_TRACE(std::string(f.typeface));
    // 0x110000 lies past the last Unicode code point and must be reported as absent.
    for (char32_t c : {U'A', U'z', U'é', U'Ω', U'Ж', U'€', U'→', U'─'}) EXPECT_TRUE(f.font->hasChar(c));
    for (char32_t c : {U'中', U'\U0001F600', char32_t(0x110000)}) EXPECT_FALSE(f.font->hasChar(c));
  }
}

TEST(BuiltinCollection, EveryFaceMapsTheSameCharacters) {
  auto faces = ui::builtinCollection();
  ASSERT_EQ(faces.size(), 12u);
  auto coverageOf = [](const ui::FontFace& f) {
    // Coverage ranges are read only through FtFont; a face of another type records a failure and
    // yields empty ranges.
    auto* ft = dynamic_cast<const ui::font::FtFont*>(f.font.get());
    EXPECT_NE(ft, nullptr);
    std::vector<std::pair<char32_t, char32_t>> ranges;
    if (ft != nullptr) ranges.assign(ft->coverage().ranges().begin(), ft->coverage().ranges().end());
    return ranges;
  };
  const auto first = coverageOf(faces[0]);
  std::size_t count = 0;
  // Ranges are inclusive, so a range from 0x20 to 0x7e counts 95 characters.
  for (const auto& [lo, hi] : first) count += hi - lo + 1;
  EXPECT_GT(count, 600u);  // fonts-go's faces map 663
  for (const auto& f : faces) EXPECT_EQ(coverageOf(f), first) << f.typeface;
}

TEST(BuiltinCollection, DataIsEmbeddedAndAboutTwoMegabytes) {
  std::size_t total = 0;
  for (const auto& file : ui::font::embeddedFonts()) {
    ASSERT_GT(file.data.size(), 12u) << file.fileName;
    // A TrueType file starts with the sfnt version 1.0.
    EXPECT_EQ(file.data[0], 0);
    EXPECT_EQ(file.data[1], 1);
    EXPECT_EQ(file.data[2], 0);
    EXPECT_EQ(file.data[3], 0);
    total += file.data.size();
  }
  // These bounds hold the total of all embedded files between 1.8 and 2 million bytes.
  EXPECT_GT(total, 1'800'000u);
  EXPECT_LT(total, 2'000'000u);
}

TEST(BuiltinCollection, EveryCallerSharesTheSameFaces) {
  std::vector<const ui::FontFace*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // Eight threads ask at once; every one must get the same array, so the collection is built
    // once and shared.
    threads.emplace_back([&seen, i] { seen[i] = ui::builtinCollection().data(); });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<const ui::FontFace*>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(seen[0], ui::builtinCollection().data());
  // Repeated calls also hand out the same font object rather than a new one.
  EXPECT_EQ(ui::builtinCollection()[0].font.get(), ui::builtinCollection()[0].font.get());
}

}  // namespace
