#include "text/breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ui::text {
namespace {

using Offsets = std::vector<std::uint32_t>;

TEST(LineBreaks, FollowTheUnicodeLineBreakingRules) {
  struct Case { std::string text; Offsets breaks; };
  const Case cases[] = {
      {"vurel gets an UI?", {6, 11, 14, 17}},  // after each space, and at the end
      {"Frame 0", {6, 7}},
      {"Frame -9223372036854775808", {6, 26}},  // no break after the minus sign
      {"a  b", {3, 4}},                          // spaces stay with the word before them
      {"well-known", {5, 10}},                   // after a hyphen
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", {3, 6, 9}},  // between ideographs
      {"word", {4}},
      {"", {}},
  };
  Offsets out;
  for (const Case& c : cases) {
    lineBreaks(c.text, "", out);
    EXPECT_EQ(out, c.breaks) << c.text;
  }
}

TEST(GraphemeBreaks, KeepExtendedClustersWhole) {
  struct Case { std::string text; Offsets ends; };
  const Case cases[] = {
      {"abc", {1, 2, 3}},
      {"e\xCC\x81x", {3, 4}},                          // e + combining acute is one cluster
      {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", {8}},       // a regional-indicator flag
      {"\r\n", {2}},
      {"\xC3\xA9", {2}},
      {"", {}},
  };
  Offsets out;
  for (const Case& c : cases) {
    graphemeBreaks(c.text, out);
    EXPECT_EQ(out, c.ends) << c.text;
  }
}

TEST(Breaks, InvalidUtf8StandsForReplacementCharacters) {
  // Stray bytes count as U+FFFD: every offset stays within the text and the end comes last.
  const std::string texts[] = {"a\xFF b", "\xE2\x82", "\x80\x80\x80", "ab\xF0\x9F\x98", "\xC0\xAF x"};
  Offsets line, graphemes;
  for (const std::string& t : texts) {
    lineBreaks(t, "", line);
    graphemeBreaks(t, graphemes);
    ASSERT_FALSE(line.empty());
    ASSERT_FALSE(graphemes.empty());
    EXPECT_EQ(line.back(), t.size());
    EXPECT_EQ(graphemes.back(), t.size());
    EXPECT_TRUE(std::is_sorted(line.begin(), line.end()));
    EXPECT_TRUE(std::is_sorted(graphemes.begin(), graphemes.end()));
  }
  lineBreaks("a\xFF b", "", line);
  EXPECT_EQ(line, (Offsets{3, 4}));
}

TEST(Breaks, LanguageSwitchAndThreadsKeepIndependentIterators) {
  Offsets out;
  lineBreaks("vurel gets", "ja", out);
  EXPECT_EQ(out, (Offsets{6, 10}));
  lineBreaks("vurel gets", "not a language!", out);
  EXPECT_EQ(out, (Offsets{6, 10}));
  std::vector<std::thread> threads;
  std::vector<Offsets> results(4);
  for (auto& r : results) {
    threads.emplace_back([&r] {
      for (int i = 0; i < 200; ++i) lineBreaks("vurel gets an UI?", "", r);
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, (Offsets{6, 11, 14, 17}));
}

}  // namespace
}  // namespace ui::text
