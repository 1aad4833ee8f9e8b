/*
 * Turns the scan's list of font files into the index's bytes and back. Writer appends
 * little-endian numbers and length-prefixed text. Reader takes them back in the same order; once
 * anything is out of place it yields zeros and stays bad, so decodeFontIndex can read a whole
 * record and check good() afterwards instead of after every field. The checksum over all earlier
 * bytes is written last and is checked before any field is read.
 */
#include "font/installed/windows/font_index.h"

#include <cstring>

namespace ui::font {

namespace {

constexpr std::string_view magic = "vurel font index";
constexpr std::uint32_t version = 1;
constexpr char32_t lastChar = 0x10FFFF;

std::uint64_t checksum(std::string_view bytes) {  // FNV-1a
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

class Writer {
 public:
  // Numbers are written low byte first, so u32(0x01020304) appends the bytes 04 03 02 01.
  void u8(std::uint8_t v) { out_.push_back(char(v)); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(std::uint8_t(v >> (8 * i)));
  }
  void u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(std::uint8_t(v >> (8 * i)));
  }
  // Text is a u32 byte length followed by the bytes, with no terminator.
  void text(std::string_view s) {
    u32(std::uint32_t(s.size()));
    out_.append(s);
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads what Writer wrote; any read past the end, or a count that the remaining bytes cannot
// hold, turns the reader bad for good.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  bool good() const { return good_; }
  bool atEnd() const { return in_.empty(); }

  std::uint8_t u8() { return std::uint8_t(take(1).front()); }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    const std::string_view b = take(4);
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(b[i])) << (8 * i);
    return v;
  }
  std::uint64_t u64() {
    std::uint64_t v = 0;
    const std::string_view b = take(8);
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(std::uint8_t(b[i])) << (8 * i);
    return v;
  }
  std::string text() { return std::string(take(u32())); }
  // A count of items of at least `itemBytes` each.
  std::uint32_t count(std::size_t itemBytes) {
    const std::uint32_t n = u32();
    // Each item takes at least itemBytes, so a count that what is left cannot hold is damage. With
    // 40 bytes left and 16-byte items, 2 passes and 3 fails. This keeps a damaged count from
    // sizing a huge vector.
    if (n > in_.size() / itemBytes) fail();
    return good_ ? n : 0;
  }
  void fail() {
    good_ = false;
    in_ = {};
  }

 private:
  // On failure this returns up to eight zero bytes, so u32 and u64 can index their 4 or 8 bytes
  // without a check and read 0. Longer requests, as text() makes, get an empty view.
  std::string_view take(std::size_t n) {
    static constexpr char zeros[8] = {};
    if (!good_ || n > in_.size()) {
      fail();
      return std::string_view(zeros, n <= sizeof zeros ? n : 0);
    }
    const std::string_view b = in_.substr(0, n);
    in_.remove_prefix(n);
    return b;
  }

  std::string_view in_;
  bool good_ = true;
};

}  // namespace

std::string encodeFontIndex(std::span<const IndexedFile> files) {
  Writer w;
  w.bytes().append(magic);
  w.u32(version);
  w.u32(std::uint32_t(files.size()));
  for (const IndexedFile& file : files) {
    w.text(file.path);
    w.u64(file.modified);
    w.u32(std::uint32_t(file.fonts.size()));
    for (const InstalledFont& f : file.fonts) {
      w.u32(std::uint32_t(f.index));
      w.u32(std::uint32_t(f.families.size()));
      for (const std::string& name : f.families) w.text(name);
      w.u8(f.traits.style == FontStyle::Italic ? 1 : 0);
      w.u32(std::uint32_t(f.traits.weightClass));
      w.u32(std::uint32_t(f.traits.width));
      const auto ranges = f.coverage.ranges();
      w.u32(std::uint32_t(ranges.size()));
      for (const auto& [first, last] : ranges) {
        w.u32(first);
        w.u32(last);
      }
    }
  }
  w.u64(checksum(w.bytes()));
  return std::move(w.bytes());
}

std::optional<std::vector<IndexedFile>> decodeFontIndex(std::string_view bytes) {
  // Needs at least the magic and an 8-byte checksum. The checksum covers everything before it, the
  // magic included, just as encodeFontIndex computed it.
  if (bytes.size() < magic.size() + 8 || bytes.substr(0, magic.size()) != magic) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(body.size()));
  if (tail.u64() != checksum(body)) return std::nullopt;

  Reader r(body.substr(magic.size()));
  if (r.u32() != version) return std::nullopt;
  // Each file record holds at least a path length, a modification time and a font count: 16 bytes.
  std::vector<IndexedFile> files(r.count(4 + 8 + 4));
  for (IndexedFile& file : files) {
    file.path = r.text();
    file.modified = r.u64();
    // Each font holds at least its index, family count, style byte, weight, width and range count:
    // 21 bytes.
    file.fonts.resize(r.count(4 + 4 + 1 + 4 + 4 + 4));
    for (InstalledFont& f : file.fonts) {
      // The path is stored once per file, and each face takes it from its file.
      f.path = file.path;
      f.index = int(r.u32());
      f.families.resize(r.count(4));
      for (std::string& name : f.families) name = r.text();
      const std::uint8_t style = r.u8();
      // Only 0 and 1 are ever written for the style, so any other byte means damage.
      if (style > 1) r.fail();
      f.traits.style = style == 1 ? FontStyle::Italic : FontStyle::Regular;
      f.traits.weightClass = int(r.u32());
      f.traits.width = int(r.u32());
      const std::uint32_t ranges = r.count(8);
      // Coverage lookups need ascending, disjoint ranges of real characters.
      char32_t next = 0;
      for (std::uint32_t i = 0; i < ranges && r.good(); ++i) {
        const char32_t first = r.u32(), last = r.u32();
        // next is one past the previous range's last character, so first < next rejects
        // overlapping or descending ranges. Because last is capped at lastChar, last + 1 cannot
        // wrap.
        if (first < next || last < first || last > lastChar) {
          r.fail();
          break;
        }
        f.coverage.add(first, last);
        next = last + 1;
      }
      // The folder scan sorts faces by families.front(), so a face with no family name is rejected
      // here.
      if (f.families.empty()) r.fail();
    }
    // Stops at the first bad file instead of reading on through zeroed counts.
    if (!r.good()) return std::nullopt;
  }
  // Bytes left over before the checksum also reject the index.
  if (!r.good() || !r.atEnd()) return std::nullopt;
  return files;
}

}  // namespace ui::font
