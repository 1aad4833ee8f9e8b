#pragma once
// The scan of font folders, kept in a font index: every file in the folders and their
// subfolders is described, unless the index has it with the same path and modification time.
#include <optional>
#include <string>
#include <vector>

#include "font/installed_fonts.h"

namespace ui::font {

// The fonts in `folders` (UTF-16 paths; one that is missing or cannot be listed is skipped), in
// a fixed order (by family, path and index). The index at `indexFile` is read first, when it is
// whole and of this version, and written anew afterwards. Nothing when a file in the folders
// cannot be opened or the index cannot be written: then no installed font is used at all.
std::optional<std::vector<InstalledFont>> scanFontFolders(const std::vector<std::wstring>& folders,
                                                          const std::wstring& indexFile);

}  // namespace ui::font
