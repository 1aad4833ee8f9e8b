// Random hostile input for the text path: the shaper, the label and the button, fed invalid
// UTF-8, control characters, bidirectional text, stacks of combining marks, emoji sequences,
// huge strings, widths of a few pixels and type up to 10 000 px. Built with the address and
// undefined-behaviour sanitizers it turns any memory fault or overflow into a failure; besides
// that it checks what every layout promises (sizes within the constraints, balanced scopes, glyph
// runs that the list holds).
//
//   fuzz_text [--seed N] [--seconds S] [--iterations N] [--from I]
//
// Iteration i draws its input from (seed, i) alone, so "--seed N --from I --iterations 1" makes
// a reported input again. It stops at whichever budget runs out first (default: 10 seconds).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/button.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace {

using Rng = std::mt19937_64;

int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool chance(Rng& rng, int percent) { return pick(rng, 0, 99) < percent; }

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// One piece of text of a kind that has hurt text stacks before.
void appendPiece(Rng& rng, std::string& out) {
  auto range = [&](char32_t lo, char32_t hi) { appendUtf8(out, char32_t(pick(rng, int(lo), int(hi)))); };
  switch (pick(rng, 0, 13)) {
    case 0:  // raw bytes: stray continuations, cut and overlong sequences, surrogates, 0xFF
      for (int n = pick(rng, 1, 8); n > 0; --n) out += char(pick(rng, 0, 255));
      break;
    case 1: {  // control characters, line feeds and the C1 block
      static constexpr char32_t controls[] = {0, 1, 8, 9, 10, 11, 12, 13, 27, 0x7F, 0x85, 0x9F, 0x2028, 0x2029};
      appendUtf8(out, controls[pick(rng, 0, int(std::size(controls)) - 1)]);
      break;
    }
    case 2: {  // bidirectional controls and marks
      static constexpr char32_t bidi[] = {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,
                                          0x2066, 0x2067, 0x2068, 0x2069, 0x061C};
      appendUtf8(out, bidi[pick(rng, 0, int(std::size(bidi)) - 1)]);
      break;
    }
    case 3:  // Hebrew and Arabic words
      for (int n = pick(rng, 1, 12); n > 0; --n) chance(rng, 50) ? range(0x05D0, 0x05EA) : range(0x0621, 0x064A);
      if (chance(rng, 50)) out += ' ';
      break;
    case 4:  // a base with a stack of combining marks
      range('a', 'z');
      for (int n = pick(rng, 1, chance(rng, 10) ? 400 : 6); n > 0; --n) range(0x0300, 0x036F);
      break;
    case 5: {  // emoji: plain, with skin tones, variation selectors, joined families, flags
      static constexpr char32_t emoji[] = {0x1F600, 0x1F44D, 0x1F469, 0x1F468, 0x1F467, 0x2764, 0x1F1E9, 0x1F1EA};
      appendUtf8(out, emoji[pick(rng, 0, int(std::size(emoji)) - 1)]);
      if (chance(rng, 30)) range(0x1F3FB, 0x1F3FF);
      if (chance(rng, 30)) appendUtf8(out, 0xFE0F);
      if (chance(rng, 30)) appendUtf8(out, 0x200D);
      break;
    }
    case 6:  // CJK and Hangul
      for (int n = pick(rng, 1, 10); n > 0; --n) chance(rng, 70) ? range(0x4E00, 0x9FFF) : range(0xAC00, 0xD7A3);
      break;
    case 7:  // Thai and Devanagari, with their own break and cluster rules
      for (int n = pick(rng, 1, 10); n > 0; --n) chance(rng, 50) ? range(0x0E01, 0x0E5B) : range(0x0900, 0x097F);
      break;
    case 8:  // any code point, unassigned and private ones included
      range(1, 0x10FFFF);
      break;
    case 9:  // ASCII words and spaces
      for (int n = pick(rng, 1, 12); n > 0; --n) range('!', '~');
      out.append(std::size_t(pick(rng, 0, 3)), ' ');
      break;
    case 10:  // zero-width and joining characters on their own
      appendUtf8(out, std::initializer_list<char32_t>{0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF}.begin()[pick(rng, 0, 4)]);
      break;
    case 11:  // the greeting itself, with a count of any size
      out += "vurel gets an UI?\nFrame " + std::to_string(std::int64_t(rng()));
      break;
    case 12:  // a long run without any break opportunity
      out.append(std::size_t(pick(rng, 1, 3000)), char(pick(rng, 'a', 'z')));
      break;
    default:  // a run of spaces, tabs and line feeds
      for (int n = pick(rng, 1, 20); n > 0; --n) out += " \t\n"[pick(rng, 0, 2)];
      break;
  }
}

std::string makeText(Rng& rng) {
  std::string text;
  const int pieces = chance(rng, 3) ? pick(rng, 200, 2000) : pick(rng, 0, 40);  // now and then huge
  for (int i = 0; i < pieces; ++i) appendPiece(rng, text);
  return text;
}

float makeTextSize(Rng& rng) {
  switch (pick(rng, 0, 9)) {
    case 0: return float(pick(rng, 1000, 10000));  // up to 10^4 px
    case 1: return std::uniform_real_distribution<float>(-10, 1)(rng);
    case 2: return std::numeric_limits<float>::quiet_NaN();
    case 3: return chance(rng, 50) ? 3e38f : std::numeric_limits<float>::infinity();
    default: return std::uniform_real_distribution<float>(1, 200)(rng);
  }
}

int makeLength(Rng& rng) {
  switch (pick(rng, 0, 9)) {
    case 0: return std::numeric_limits<int>::max();
    case 1: return std::numeric_limits<int>::min();
    case 2: return pick(rng, -100, -1);
    case 3: case 4: case 5: return pick(rng, 0, 5);  // widths of a few pixels
    default: return pick(rng, 6, 3000);
  }
}

struct Finding {
  std::string what;
};

// What every layout promises, whatever the input.
void checkRecording(const ui::OpList& ops, std::vector<Finding>& out) {
  int depth = 0;
  for (const ui::Op& op : ops.ops()) {
    if (std::holds_alternative<ui::OffsetOp>(op) || std::holds_alternative<ui::ClipRectOp>(op) ||
        std::holds_alternative<ui::ClipRRectOp>(op)) {
      ++depth;
    } else if (std::holds_alternative<ui::PopOp>(op)) {
      if (--depth < 0) out.push_back({"a pop without a scope"});
    } else if (const auto* run = std::get_if<ui::GlyphRunOp>(&op)) {
      if (run->font == nullptr) out.push_back({"a glyph run without a font"});
      if (ops.glyphs(*run).size() != run->count) out.push_back({"a glyph run names glyphs the list lacks"});
    } else if (const auto* clip = std::get_if<ui::ClipRectOp>(&op)) {
      if (!std::isfinite(clip->rect.min.x) || !std::isfinite(clip->rect.max.y)) out.push_back({"a clip that is not finite"});
    }
  }
  if (depth != 0) out.push_back({"scopes left open"});
}

void checkSize(const ui::Dimensions& d, const ui::Constraints& c, const char* who, std::vector<Finding>& out) {
  const int maxW = std::max(c.max.w, 0), maxH = std::max(c.max.h, 0);
  if (d.size.w < 0 || d.size.h < 0 || d.size.w > maxW || d.size.h > maxH) {
    out.push_back({std::string(who) + " reported " + std::to_string(d.size.w) + "x" + std::to_string(d.size.h) +
                   " outside its constraints"});
  }
}

std::vector<Finding> runOne(ui::Theme& th, Rng& rng) {
  std::vector<Finding> findings;
  const std::string text = makeText(rng);
  const float size = makeTextSize(rng);

  // The shaper alone, on one paragraph of the text.
  const std::string_view paragraph = std::string_view(text).substr(0, text.find('\n'));
  const ui::FontRequest request{chance(rng, 20) ? "Go Mono, nonexistent, DejaVu Sans" : "",
                                chance(rng, 30) ? ui::FontStyle::Italic : ui::FontStyle::Regular,
                                static_cast<ui::FontWeight>(pick(rng, -1000, 1000))};
  for (const ui::ShapedGlyph& g : th.shaper->shape(paragraph, request, pick(rng, -5, 10000))) {
    if (g.font == nullptr) findings.push_back({"a shaped glyph without a font"});
    if (g.cluster >= paragraph.size()) findings.push_back({"a cluster past the text"});
  }

  ui::OpList ops;
  ui::Context gtx;
  gtx.constraints = {{makeLength(rng), makeLength(rng)}, {makeLength(rng), makeLength(rng)}};
  const float perDp = chance(rng, 80) ? std::uniform_real_distribution<float>(0.5f, 3)(rng) : makeTextSize(rng);
  gtx.metric = {perDp, perDp};
  gtx.locale = {chance(rng, 20) ? "th" : "", chance(rng, 30)};
  gtx.ops = &ops;

  ui::LabelStyle l = ui::h1(th, text);
  l.textSize = size;
  l.alignment = static_cast<ui::Alignment>(pick(rng, 0, 2));
  l.wrapPolicy = static_cast<ui::WrapPolicy>(pick(rng, 0, 2));
  l.maxLines = chance(rng, 30) ? pick(rng, -2, 5) : 0;
  if (chance(rng, 20)) l.lineHeight = makeTextSize(rng);
  if (chance(rng, 20)) l.lineHeightScale = makeTextSize(rng);
  checkSize(l.layout(gtx), gtx.constraints, "the label", findings);

  ui::Clickable clickable;
  ui::ButtonStyle b = ui::button(th, clickable, text.substr(0, std::size_t(pick(rng, 0, 200))));
  b.textSize = size;
  if (chance(rng, 30)) b.inset = {makeTextSize(rng), makeTextSize(rng), makeTextSize(rng), makeTextSize(rng)};
  checkSize(b.layout(gtx), gtx.constraints, "the button", findings);

  checkRecording(ops, findings);
  return findings;
}

std::string escaped(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return s.size() > 200 ? out + "... (" + std::to_string(s.size()) + " bytes)" : out;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1, from = 0, iterations = std::numeric_limits<std::uint64_t>::max();
  double seconds = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--seed") seed = std::strtoull(value, nullptr, 10);
    else if (flag == "--seconds") seconds = std::strtod(value, nullptr);
    else if (flag == "--iterations") iterations = std::strtoull(value, nullptr, 10);
    else if (flag == "--from") from = std::strtoull(value, nullptr, 10);
    else {
      std::fprintf(stderr, "usage: %s [--seed N] [--seconds S] [--iterations N] [--from I]\n", argv[0]);
      return 2;
    }
  }

  ui::Theme th = ui::newTheme();
  th.shaper = std::make_shared<ui::Shaper>(ui::withCollection(ui::builtinCollection()));

  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::duration<double>(seconds);
  std::uint64_t done = 0;
  for (std::uint64_t i = from; done < iterations && std::chrono::steady_clock::now() - start < budget; ++i, ++done) {
    Rng input(seed * 0x9E3779B97F4A7C15ull + i);
    Rng replay = input;
    const std::vector<Finding> findings = runOne(th, input);
    if (!findings.empty()) {
      std::fprintf(stderr, "finding at --seed %llu --from %llu: %s\n  text: %s\n", static_cast<unsigned long long>(seed),
                   static_cast<unsigned long long>(i), findings.front().what.c_str(), escaped(makeText(replay)).c_str());
      return 1;
    }
  }
  std::printf("fuzz_text: seed %llu, %llu inputs from %llu, no finding\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(done), static_cast<unsigned long long>(from));
  return 0;
}
