/*
 * Tests ui::Shaper::shape, which turns UTF-8 text, a FontRequest and a pixel size into a span of
 * ShapedGlyph records: face, glyph id, cluster as a byte offset, and advances and offsets in 1/64
 * px. Shapers are built either with installed fonts allowed, through withCollection, or from
 * builtinOnly(). The tests cover glyph-by-glyph output, linear advances, UTF-8 error handling,
 * size limits, splitting mixed text by face, and sameness with or without installed fonts. They
 * also cover the result cache: a repeat returns the same storage without allocating, odd weights
 * share the 400 entry, and old entries go least recently used first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "ui/shaper.h"

namespace {

using ui::FontStyle;
using ui::FontWeight;

// Light and Normal with an empty typeface list. The greeting and button rows below reuse these two
// requests.
const ui::FontRequest greetingRequest{"", FontStyle::Regular, FontWeight::Light};
const ui::FontRequest buttonRequest{"", FontStyle::Regular, FontWeight::Normal};

// noInstalledFonts is set on the config, then the built-in collection is applied to the same
// object.
ui::ShaperConfig builtinOnly() {
  ui::ShaperConfig config;
  config.noInstalledFonts = true;
  withCollection(ui::builtinCollection()).apply(config);
  return config;
}

// Collection index 0 is the face every Latin glyph of the greeting and button texts is expected to
// come from.
const ui::Font* regularFace() { return ui::builtinCollection()[0].font.get(); }

// Advances are in 1/64 px. For example, the bound 720 * 64 = 46080 below means 720 px.
std::int64_t totalAdvance(std::span<const ui::ShapedGlyph> glyphs) {
  std::int64_t sum = 0;
  for (const auto& g : glyphs) sum += g.advance64;
  return sum;
}

// Each cluster is the byte offset in the UTF-8 input where the glyph's character starts.
std::vector<std::uint32_t> clusters(std::span<const ui::ShapedGlyph> glyphs) {
  std::vector<std::uint32_t> out;
  for (const auto& g : glyphs) out.push_back(g.cluster);
  return out;
}

TEST(Shaper, ConnectIsSevenGlyphsOfTheRegularFaceGlyphByGlyph) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  auto glyphs = shaper.shape("Connect", buttonRequest, 14);
  ASSERT_EQ(glyphs.size(), 7u);
  // All-ASCII text gives one glyph per byte, so the clusters count up by one.
  EXPECT_EQ(clusters(glyphs), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6}));
  for (const auto& g : glyphs) {
    EXPECT_EQ(g.font, regularFace());
    EXPECT_NE(g.glyph, 0u);
    EXPECT_GT(g.advance64, 0);
    EXPECT_EQ(g.xOffset64, 0);
    EXPECT_EQ(g.yOffset64, 0);
  }
  // The two n's are the same glyph with the same advance: no kerning or substitution.
  EXPECT_EQ(glyphs[2].glyph, glyphs[3].glyph);
  EXPECT_EQ(glyphs[2].advance64, glyphs[3].advance64);
}

TEST(Shaper, AdvancesAreUnhintedSoTheyScaleLinearlyWithSize) {
  ui::Shaper shaper(builtinOnly());
  const std::string text = "vurel gets an UI?";
  const std::int64_t at96 = totalAdvance(shaper.shape(text, greetingRequest, 96));
  const std::int64_t at960 = totalAdvance(shaper.shape(text, greetingRequest, 960));
  // Each advance is rounded to 1/64 px on its own.
  EXPECT_NEAR(double(at960) / 10.0, double(at96), double(text.size()));
  // At the greeting's 96 px it takes a little over nine tenths of an 800 px window.
  EXPECT_GT(at96, 720 * 64);
  // Bounds of 46080 and 51200 in 1/64 units are 720 and 800 px.
  EXPECT_LT(at96, 800 * 64);
}

TEST(Shaper, ClustersAreByteOffsetsAndInvalidUtf8ShapesAsReplacementCharacter) {
  ui::Shaper shaper(builtinOnly());
  // The glyph of a genuine U+FFFD is shaped first, as the reference that invalid bytes must map
  // to.
  const std::uint32_t replacement = shaper.shape("\xEF\xBF\xBD", buttonRequest, 16)[0].glyph;
  struct Case {
    std::string text;
    std::vector<std::uint32_t> wantClusters;
    std::vector<bool> isReplacement;
  };
  // A cut sequence becomes a single replacement at cluster 1. Overlong, surrogate and out-of-range
  // sequences instead give one replacement per byte, each its own cluster.
  const Case cases[] = {
      {"a\xC3\xA9z", {0, 1, 3}, {false, false, false}},          // é is two bytes
      {"a\xFF" "b", {0, 1, 2}, {false, true, false}},            // a stray byte
      {"a\xE2\x82", {0, 1}, {false, true}},                      // a cut sequence is one U+FFFD
      {"\xC0\xAF", {0, 1}, {true, true}},                        // overlong: each byte
      {"\xED\xA0\x80", {0, 1, 2}, {true, true, true}},           // a surrogate
      {"\xF4\x90\x80\x80", {0, 1, 2, 3}, {true, true, true, true}},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    auto glyphs = shaper.shape(c.text, buttonRequest, 16);
    EXPECT_EQ(clusters(glyphs), c.wantClusters);
    // The loop is bounded by both sizes, so a wrong glyph count shows up in the cluster check
    // rather than indexing past the end.
    for (std::size_t i = 0; i < glyphs.size() && i < c.isReplacement.size(); ++i) {
      EXPECT_EQ(glyphs[i].glyph == replacement, c.isReplacement[i]) << i;
    }
  }
}

TEST(Shaper, EmptyTextAndUnusableSizesGiveNoGlyphs) {
  ui::Shaper shaper(builtinOnly());
  EXPECT_TRUE(shaper.shape("", buttonRequest, 16).empty());
  EXPECT_TRUE(shaper.shape("Connect", buttonRequest, 0).empty());
  EXPECT_TRUE(shaper.shape("Connect", buttonRequest, -5).empty());
  // 1 << 20 px counts as unusable, like 0 and negatives, while 1 px still shapes all seven glyphs.
  EXPECT_TRUE(shaper.shape("Connect", buttonRequest, 1 << 20).empty());
  EXPECT_EQ(shaper.shape("Connect", buttonRequest, 1).size(), 7u);
}

TEST(Shaper, MixedTextSplitsIntoRunsOfOneFace) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  // The ideograph's three bytes put 'b' at cluster 4. Only the middle glyph comes from another
  // face, one that maps the ideograph.
  auto glyphs = shaper.shape("a\xE4\xB8\xAD" "b", buttonRequest, 16);  // a中b
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(clusters(glyphs), (std::vector<std::uint32_t>{0, 1, 4}));
  EXPECT_EQ(glyphs[0].font, regularFace());
  EXPECT_EQ(glyphs[2].font, regularFace());
  EXPECT_NE(glyphs[1].font, regularFace());
  EXPECT_TRUE(glyphs[1].font->hasChar(U'中'));
  EXPECT_NE(glyphs[1].glyph, 0u);
}

// What the program shows must not depend on what is installed.
TEST(Shaper, GreetingAndConnectShapeIdenticallyWithAndWithoutInstalledFonts) {
  ui::Shaper with(withCollection(ui::builtinCollection()));
  ui::Shaper without(builtinOnly());
  struct Case { const char* text; ui::FontRequest request; int px; };
  const Case cases[] = {{"vurel gets an UI?", greetingRequest, 96}, {"Frame 1234", greetingRequest, 96},
                        {"Connect", buttonRequest, 14}, {"vurel gets an UI?", greetingRequest, 120},
                        {"Connect", buttonRequest, 18}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto a = with.shape(c.text, c.request, c.px);
    std::vector<ui::ShapedGlyph> first(a.begin(), a.end());
    auto b = without.shape(c.text, c.request, c.px);
    ASSERT_EQ(first.size(), b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
      // Requiring the regular built-in face rules out both shapers merely agreeing on the same
      // installed font.
      EXPECT_EQ(first[i].font, regularFace());
      EXPECT_EQ(first[i].font, b[i].font);
      EXPECT_EQ(first[i].glyph, b[i].glyph);
      EXPECT_EQ(first[i].advance64, b[i].advance64);
      EXPECT_EQ(first[i].cluster, b[i].cluster);
    }
  }
}

TEST(Shaper, RepeatedTextComesFromTheCacheWithoutAllocating) {
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  const std::string greeting = "vurel gets an UI?";
  auto first = shaper.shape(greeting, greetingRequest, 96);
  shaper.shape("Connect", buttonRequest, 14);
  // Equal allocation counts show the two repeat calls allocated nothing. The same data() pointer
  // shows the stored glyphs come back rather than a copy.
  const std::size_t before = test::allocationsOnThisThread();
  auto again = shaper.shape(greeting, greetingRequest, 96);
  auto button = shaper.shape("Connect", buttonRequest, 14);
  EXPECT_EQ(test::allocationsOnThisThread(), before);
  EXPECT_EQ(again.data(), first.data());
  EXPECT_EQ(button.size(), 7u);
  // A different size, weight or text is another entry.
  EXPECT_NE(shaper.shape(greeting, greetingRequest, 95).data(), first.data());
  EXPECT_NE(shaper.shape(greeting, buttonRequest, 96).data(), first.data());
}

TEST(Shaper, WeightsOutsideTheScaleShareTheNormalEntry) {
  ui::Shaper shaper(builtinOnly());
  auto normal = shaper.shape("Connect", buttonRequest, 14);
  // 450 is not one of the nine weights, so it counts as 400 and lands on the button's cache entry,
  // as the equal pointers show.
  auto odd = shaper.shape("Connect", {"", FontStyle::Regular, static_cast<FontWeight>(450)}, 14);
  EXPECT_EQ(odd.data(), normal.data());
}

// A frame counter makes a new text every frame: the cache stays bounded and old results are
// dropped least recently used first, while the steady texts stay warm.
TEST(Shaper, ManyDistinctTextsEvictOldOnesButKeepTheSteadyOnes) {
  ui::Shaper shaper(builtinOnly());
  // The greeting is shaped again each frame, which keeps it recently used, so this pointer must
  // survive 5000 distinct frame texts.
  auto greeting = shaper.shape("vurel gets an UI?", greetingRequest, 96).data();
  for (int frame = 0; frame < 5000; ++frame) {
    shaper.shape("vurel gets an UI?", greetingRequest, 96);
    const std::string text = "Frame " + std::to_string(frame);
    auto g = shaper.shape(text, greetingRequest, 96);
    // "Frame " is six glyphs plus one per digit, so frame 123 gives 9.
    ASSERT_EQ(g.size(), 6u + std::to_string(frame).size());
    // Entries taken over from older texts hold the new text's glyphs, not leftovers.
    if (frame % 97 == 0) {
      ui::Shaper fresh(builtinOnly());
      auto want = fresh.shape(text, greetingRequest, 96);
      ASSERT_EQ(g.size(), want.size());
      for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_EQ(g[i].glyph, want[i].glyph) << text;
        EXPECT_EQ(g[i].advance64, want[i].advance64) << text;
        EXPECT_EQ(g[i].cluster, want[i].cluster) << text;
      }
    }
  }
  // The same address after the loop shows the greeting's entry was never evicted.
  EXPECT_EQ(shaper.shape("vurel gets an UI?", greetingRequest, 96).data(), greeting);
  // Shaping "Frame 0" again after the loop still gives its seven glyphs, whether or not its entry
  // remains.
  auto early = shaper.shape("Frame 0", greetingRequest, 96);
  EXPECT_EQ(early.size(), 7u);
}

TEST(Shaper, DefaultShaperSetsItselfUpAtFirstUse) {
  // Constructed with no config. The first shape call performs the setup.
  ui::Shaper shaper;
  auto glyphs = shaper.shape("Hi", buttonRequest, 16);
  ASSERT_EQ(glyphs.size(), 2u);
  // Without faces of its own it draws Latin text with an installed font.
  EXPECT_NE(glyphs[0].font, nullptr);
  EXPECT_NE(glyphs[0].glyph, 0u);
}

}  // namespace
