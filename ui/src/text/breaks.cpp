#include "text/breaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <memory>
#include <string>

#include "text/per_thread.h"

namespace ui::text {
namespace {

// ICU iterators are expensive to make, so each thread keeps one of each and re-points it.
struct Iterators {
  std::unique_ptr<icu::BreakIterator> line;
  std::string lineLanguage;
  bool lineMade = false;
  std::unique_ptr<icu::BreakIterator> grapheme;
  bool graphemeMade = false;
};

Iterators& iterators() {
  return perThread<Iterators>();
}

icu::BreakIterator* lineIterator(std::string_view language) {
  Iterators& its = iterators();
  if (!its.lineMade || its.lineLanguage != language) {
    its.lineLanguage.assign(language);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = language.empty() ? icu::Locale::getRoot() : icu::Locale(its.lineLanguage.c_str());
    its.line.reset(icu::BreakIterator::createLineInstance(locale, status));
    if (U_FAILURE(status)) its.line.reset();
    its.lineMade = true;
  }
  return its.line.get();
}

icu::BreakIterator* graphemeIterator() {
  Iterators& its = iterators();
  if (!its.graphemeMade) {
    UErrorCode status = U_ZERO_ERROR;
    its.grapheme.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) its.grapheme.reset();
    its.graphemeMade = true;
  }
  return its.grapheme.get();
}

// Runs `it` over the text and collects every boundary after the start. False when ICU refused.
bool collect(icu::BreakIterator* it, std::string_view utf8, std::vector<std::uint32_t>& out) {
  if (!it) return false;
  UErrorCode status = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  utext_openUTF8(&ut, utf8.data(), std::int64_t(utf8.size()), &status);
  if (U_FAILURE(status)) return false;
  it->setText(&ut, status);
  bool ok = U_SUCCESS(status);
  if (ok) {
    for (std::int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
      if (b > 0) out.push_back(std::uint32_t(b));
    }
  }
  // The iterator keeps a shallow clone of `ut` that it never reads again before the next setText.
  utext_close(&ut);
  return ok;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void lineBreaks(std::string_view utf8, std::string_view language, std::vector<std::uint32_t>& out) {
  out.clear();
  if (utf8.empty()) return;
  if (!collect(lineIterator(language), utf8, out)) {
    // Without ICU's rules a paragraph is one unbreakable word; graphemes still split it.
    out.clear();
  }
  if (out.empty() || out.back() != utf8.size()) out.push_back(std::uint32_t(utf8.size()));
}

void graphemeBreaks(std::string_view utf8, std::vector<std::uint32_t>& out) {
  out.clear();
  if (utf8.empty()) return;
  if (!collect(graphemeIterator(), utf8, out)) {
    // Without ICU's rules every code point is a cluster of its own.
    out.clear();
    for (std::size_t i = 1; i < utf8.size(); ++i) {
      if (!isContinuation(utf8[i])) out.push_back(std::uint32_t(i));
    }
  }
  if (out.empty() || out.back() != utf8.size()) out.push_back(std::uint32_t(utf8.size()));
}

}  // namespace ui::text
