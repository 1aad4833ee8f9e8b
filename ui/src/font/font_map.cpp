/*
 * Maps requested families and characters to fonts. entries_ holds the program's own faces first,
 * then installed fonts, which are loaded lazily and skipped when the program already carries their
 * family. plan turns a typeface list into the best entry for each family. choose then tries those
 * entries, then substitutes (resolved once per plan), then the program's faces, then installed
 * fonts found by character, and last the last-resort face. An installed font's file is opened only
 * when a character first needs it, and a file that fails to open is never tried again.
 */
#include "font/font_map.h"

#include <algorithm>
#include <string>
#include <set>

#include "font/debug.h"

namespace ui::font {

// Lowercases ASCII letters and drops spaces and tabs, so "My Face" and "myface" give the same key;
// other bytes pass unchanged.
std::string familyKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char ch : name) {
    if (ch == ' ' || ch == '\t') continue;
    key.push_back(ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch);
  }
  return key;
}

// Splits on commas, trims blanks, strips one matching pair of quotes and drops empty parts: `'My
// Face', serif,,` gives My Face and serif.
std::vector<std::string> splitFamilies(std::string_view typeface) {
  std::vector<std::string> out;
  while (!typeface.empty()) {
    const std::size_t comma = typeface.find(',');
    std::string_view part = typeface.substr(0, comma);
    typeface = comma == std::string_view::npos ? std::string_view{} : typeface.substr(comma + 1);
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!part.empty() && blank(part.front())) part.remove_prefix(1);
    while (!part.empty() && blank(part.back())) part.remove_suffix(1);
    if (part.size() >= 2 && (part.front() == '"' || part.front() == '\'') && part.back() == part.front()) {
      part = part.substr(1, part.size() - 2);
    }
    if (!part.empty()) out.emplace_back(part);
  }
  return out;
}

FontMap::FontMap(std::span<const FontFace> collection, InstalledFontsSource installed)
    : source_(std::move(installed)) {
  for (const FontFace& face : collection) {
    auto font = std::dynamic_pointer_cast<const FtFont>(face.font);
    if (!font) {
      textDebug("face " + face.typeface + " was not made by the toolkit's font loader; skipped");
      continue;
    }
    Entry e;
    e.keys.push_back(familyKey(face.typeface));
    e.traits = MatchTraits{face.style, weightClass(face.weight), normalWidth};
    e.provided = true;
    e.font = font;
    // ownFamilies_ holds each key once, even when several faces share a family.
    if (std::ranges::find(ownFamilies_, e.keys.front()) == ownFamilies_.end()) ownFamilies_.push_back(e.keys.front());
    entries_.push_back(std::move(e));
    defaultFamilies_.push_back(face.typeface);
    if (!lastResort_) lastResort_ = font;
  }
  // Entries from this index on are installed ones; fromScript scans only those.
  installedBegin_ = entries_.size();

  // A shaper without faces of its own still needs a face for its missing-glyph box: the
  // toolkit's regular face, shared with the built-in collection.
  if (!lastResort_) {
    auto builtin = builtinCollection();
    if (!builtin.empty()) lastResort_ = std::dynamic_pointer_cast<const FtFont>(builtin.front().font);
  }
}

void FontMap::loadInstalled() {
  // Set before loading, so a source that yields nothing is not asked again.
  if (installedLoaded_) return;
  installedLoaded_ = true;
  installed_ = source_ ? source_() : nullptr;
  if (installed_ == nullptr) return;
  for (const InstalledFont& f : installed_->fonts()) {
    Entry e;
    for (const std::string& name : f.families) e.keys.push_back(familyKey(name));
    // A font is dropped if any of its names matches an own family, so lookups by that name see
    // only the program's faces.
    if (std::ranges::any_of(e.keys, [&](const std::string& k) { return std::ranges::find(ownFamilies_, k) != ownFamilies_.end(); })) {
      continue;  // the program's own face of that name wins
    }
    e.traits = f.traits;
    e.installed = &f;
    entries_.push_back(std::move(e));
  }
  textDebug("font map takes " + std::to_string(installedCount()) + " installed fonts");
}

// Collects each entry whose names include the key, lets bestMatch choose among their traits, and
// maps the chosen position back to an entry index.
std::optional<std::size_t> FontMap::bestOfFamily(const std::string& key, const MatchTraits& traits) const {
  std::vector<std::size_t> indices;
  std::vector<MatchTraits> candidates;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (std::ranges::find(entries_[i].keys, key) != entries_[i].keys.end()) {
      indices.push_back(i);
      candidates.push_back(entries_[i].traits);
    }
  }
  auto best = bestMatch(candidates, traits);
  if (!best) return std::nullopt;
  return indices[*best];
}

RequestPlan FontMap::plan(std::string_view typeface, FontStyle style, int weightClass) {
  RequestPlan p;
  // An empty typeface means the program's own faces in collection order; this can repeat a family,
  // and the repeats are skipped below.
  p.families = typeface.empty() ? defaultFamilies_ : splitFamilies(typeface);
  p.traits = MatchTraits{style, weightClass, normalWidth};
  std::vector<std::string> keys;
  for (const std::string& family : p.families) keys.push_back(familyKey(family));
  // A family that the program does not carry can only be an installed one.
  if (std::ranges::any_of(keys, [&](const std::string& k) { return std::ranges::find(ownFamilies_, k) == ownFamilies_.end(); })) {
    // When every family is the program's own, installed fonts stay unloaded and only own entries
    // are candidates.
    loadInstalled();
  }
  std::set<std::string> seen;
  for (std::string& key : keys) {
    if (!seen.insert(key).second) continue;  // a repeated family has the same best face
    if (auto best = bestOfFamily(key, p.traits)) p.familyBest.push_back(*best);
  }
  return p;
}

void FontMap::resolveSubstitutes(RequestPlan& p) {
  // Marked first, so a plan without installed fonts does not try again on the next character.
  p.substitutesResolved = true;
  loadInstalled();
  if (installed_ == nullptr) return;
  std::set<std::string> seen;
  // Seeding with the requested families keeps a substitute that equals one of them out of the
  // list.
  for (const std::string& family : p.families) seen.insert(familyKey(family));
  for (const std::string& family : p.families) {
    for (const std::string& sub : installed_->substitutes(family)) {
      std::string key = familyKey(sub);
      if (!seen.insert(key).second) continue;
      if (auto best = bestOfFamily(key, p.traits)) p.substituteBest.push_back(*best);
    }
  }
}

// For an installed entry, the source's coverage is checked before the file is opened, so fonts
// that cannot map c stay closed; a font opened here stays cached in its entry.
bool FontMap::maps(Entry& e, char32_t c) {
  if (e.failed) return false;
  if (e.font) return e.font->hasChar(c);
  if (e.installed == nullptr || !e.installed->hasChar(c)) return false;
  auto font = FtFont::fromFile(e.installed->path, e.installed->index);
  if (!font) {
    textDebug(font.error().text);
    e.failed = true;
    return false;
  }
  textDebug("opened installed font " + e.installed->path + " (" + std::string((*font)->family()) + ")");
  e.font = std::move(*font);
  return e.font->hasChar(c);
}

const FtFont* FontMap::fromScript(char32_t c, const MatchTraits& traits) {
  // The first installed family (in the map's order) whose fonts map the character, and in it the
  // best match among those fonts that map it.
  // Fonts that fontconfig said map `c` but whose own tables do not: passed over for this
  // character only. (One that cannot be opened is marked failed by maps() for good.)
  std::vector<std::size_t> passedOver;
  auto usable = [&](std::size_t i) {
    const Entry& e = entries_[i];
    return !e.failed && e.installed->hasChar(c) && std::ranges::find(passedOver, i) == passedOver.end();
  };
  // Each round takes the family of the first usable entry and picks its best match. If that font
  // really maps c, it is returned; if not, it is passed over and the search repeats. The loop ends
  // once no entry is usable.
  for (;;) {
    const Entry* first = nullptr;
    for (std::size_t i = installedBegin_; i < entries_.size() && first == nullptr; ++i) {
      if (usable(i)) first = &entries_[i];
    }
    if (first == nullptr) return nullptr;
    const std::string key = first->keys.front();
    std::vector<std::size_t> indices;
    std::vector<MatchTraits> candidates;
    for (std::size_t i = installedBegin_; i < entries_.size(); ++i) {
      if (usable(i) && entries_[i].keys.front() == key) {
        indices.push_back(i);
        candidates.push_back(entries_[i].traits);
      }
    }
    // candidates holds at least the entry found as first, since that entry passed the same test.
    const std::size_t chosen = indices[*bestMatch(candidates, traits)];
    if (maps(entries_[chosen], c)) return entries_[chosen].font.get();
    passedOver.push_back(chosen);
  }
}

const FtFont& FontMap::choose(char32_t c, RequestPlan& p) {
  for (std::size_t i : p.familyBest) {
    if (maps(entries_[i], c)) return *entries_[i].font;
  }
  // Substitutes are looked up only when no requested family maps c.
  if (!p.substitutesResolved) resolveSubstitutes(p);
  for (std::size_t i : p.substituteBest) {
    if (maps(entries_[i], c)) return *entries_[i].font;
  }
  for (Entry& e : entries_) {
    if (e.provided && maps(e, c)) return *e.font;
  }
  if (const FtFont* f = fromScript(c, p.traits)) return *f;
  return *lastResort_;
}

}  // namespace ui::font
