#pragma once
// The font index: what the last scan found in every font file, kept in the user's local
// application-data folder so that a later start reads again only the files that changed.
//
// Its form: a header naming the format and its version, then per file its path, modification time
// and fonts (names, traits, coverage), and last a checksum of everything before it. All numbers
// are little-endian. A file that does not read back whole, in this version, is no index at all.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/installed_fonts.h"

namespace ui::font {

struct IndexedFile {
  std::string path;             // UTF-8
  std::uint64_t modified = 0;   // the file's last write time, as the system gives it
  std::vector<InstalledFont> fonts;  // none for a file that holds no usable font
};

std::string encodeFontIndex(std::span<const IndexedFile> files);

// Nothing when `bytes` is not a whole index of this version.
std::optional<std::vector<IndexedFile>> decodeFontIndex(std::string_view bytes);

}  // namespace ui::font
