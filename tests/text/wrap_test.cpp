#include "text/wrap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text/breaks.h"

namespace ui::text {
namespace {

// A paragraph of one-byte letters with made-up advances: lower-case letters 10 px, a space 5 px,
// '|' 1/64 px, '^' a zero-width combining mark standing for its UTF-8 continuation bytes.
struct Paragraph {
  std::string text;
  std::vector<Fixed> prefix;
  std::vector<std::uint32_t> opportunities, graphemes;

  explicit Paragraph(std::string t, std::map<char, Fixed> extra = {}) : text(std::move(t)) {
    prefix.assign(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      Fixed w = c == ' ' ? 5 * kOne : c == '|' ? 1 : (c & 0x80) ? 0 : 10 * kOne;
      if (auto it = extra.find(c); it != extra.end()) w = it->second;
      prefix[i + 1] = prefix[i] + w;
    }
    lineBreaks(text, "", opportunities);
    graphemeBreaks(text, graphemes);
  }

  std::vector<std::string> wrapAt(int maxWidth, WrapPolicy policy = WrapPolicy::Default) const {
    std::vector<LineSpan> spans;
    wrap({prefix, opportunities, graphemes, maxWidth, policy}, spans);
    std::vector<std::string> lines;
    for (const LineSpan& s : spans) {
      EXPECT_EQ(s.width, prefix[s.end] - prefix[s.start]);
      lines.push_back(text.substr(s.start, s.end - s.start));
    }
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST(Wrap, EndsEachLineAtTheLastOpportunityThatFits) {
  struct Case { std::string text; int width; Lines lines; };
  const Case cases[] = {
      {"ab cd", 1000, {"ab cd"}},
      {"ab cd", 45, {"ab cd"}},            // exactly fits
      {"ab cd", 44, {"ab ", "cd"}},        // the space stays at the end of the upper line
      // "cd" would fit after "ab " (45), but "cd " (50) does not: the word moves down.
      {"ab cd ef", 45, {"ab ", "cd ef"}},
      {"ab cd ef", 50, {"ab cd ", "ef"}},
      {"a b c d", 15, {"a ", "b ", "c ", "d"}},
      {"", 100, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paragraph(c.text).wrapAt(c.width), c.lines) << c.text << " @" << c.width;
}

TEST(Wrap, CandidateWidthIsRoundedUpToAWholePixel) {
  // "ab|" is 20 px and 1/64: it needs 21 whole pixels.
  EXPECT_EQ(Paragraph("ab| cd").wrapAt(20), (Lines{"ab", "| ", "cd"}));
  EXPECT_EQ(Paragraph("ab| cd").wrapAt(26), (Lines{"ab| ", "cd"}));
  EXPECT_EQ(Paragraph("ab cd|").wrapAt(45), (Lines{"ab ", "cd|"}));
  EXPECT_EQ(Paragraph("ab cd|").wrapAt(46), (Lines{"ab cd|"}));
}

TEST(Wrap, WordTooWideBreaksBetweenGraphemeClusters) {
  struct Case { std::string text; int width; Lines lines; };
  const Case cases[] = {
      {"abcdef", 25, {"ab", "cd", "ef"}},
      // The rest of a broken word shares its line with the words that follow when they fit.
      {"abcdef gh", 45, {"abcd", "ef gh"}},
      // A combining mark (two zero-width bytes) never leaves its base letter.
      {"a\xCC\x81" "b\xCC\x81" "c\xCC\x81", 20, {"a\xCC\x81" "b\xCC\x81", "c\xCC\x81"}},
      // A cluster wider than the line stands alone, past the right edge.
      {"abc", 5, {"a", "b", "c"}},
      {"ab", 0, {"a", "b"}},
      // When the word fits but its space does not, the space goes down with the rest.
      {"abc d", 30, {"abc", " d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paragraph(c.text).wrapAt(c.width), c.lines) << c.text << " @" << c.width;
}

TEST(Wrap, PoliciesChooseWhereWordsMayBreak) {
  Paragraph p("ab cdef");
  EXPECT_EQ(p.wrapAt(40, WrapPolicy::Default), (Lines{"ab ", "cdef"}));
  EXPECT_EQ(p.wrapAt(40, WrapPolicy::Graphemes), (Lines{"ab c", "def"}));
  EXPECT_EQ(Paragraph("abcdef x").wrapAt(25, WrapPolicy::Words), (Lines{"abcdef ", "x"}));
}

TEST(Wrap, GraphemesAreNeededOnlyForAWordTooWide) {
  Paragraph p("ab cdef");
  EXPECT_FALSE(needsGraphemes({p.prefix, p.opportunities, {}, 40, WrapPolicy::Default}));
  EXPECT_TRUE(needsGraphemes({p.prefix, p.opportunities, {}, 39, WrapPolicy::Default}));
  EXPECT_FALSE(needsGraphemes({p.prefix, p.opportunities, {}, 0, WrapPolicy::Words}));
  EXPECT_TRUE(needsGraphemes({p.prefix, p.opportunities, {}, 1000, WrapPolicy::Graphemes}));
  // Without the grapheme list a too-wide word overflows rather than looping.
  std::vector<LineSpan> spans;
  wrap({p.prefix, p.opportunities, {}, 10, WrapPolicy::Default}, spans);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[1].end, p.text.size());
}

}  // namespace
}  // namespace ui::text
