#include "font/installed/windows/font_folder_scan.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <windows.h>

#include "font/debug.h"
#include "font/installed/windows/font_file_description.h"
#include "font/installed/windows/font_index.h"
#include "font/win32/utf16.h"

namespace ui::font {

namespace {

// A handle that the system marks invalid with INVALID_HANDLE_VALUE, closed by `Close`.
template <BOOL(WINAPI* Close)(HANDLE)>
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  void reset() {
    if (valid()) Close(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};
using FindHandle = Handle<FindClose>;
using FileHandle = Handle<CloseHandle>;

// Larger than any real index; a bigger file is damage and is not read into memory.
constexpr LONGLONG maxIndexBytes = 256ll << 20;

struct FoundFile {
  std::wstring path;
  std::uint64_t modified = 0;
};

std::uint64_t ticks(const FILETIME& t) { return std::uint64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

// Every file in `folder` and its subfolders, each folder's files before those of its subfolders. A
// folder that cannot be listed adds nothing; folders reached through a link are not entered, so
// that a link back up cannot make the walk endless.
void listFiles(const std::wstring& folder, std::vector<FoundFile>& out) {
  std::vector<std::wstring> pending{folder};
  while (!pending.empty()) {
    const std::wstring current = std::move(pending.back());
    pending.pop_back();
    WIN32_FIND_DATAW entry;
    const FindHandle find(FindFirstFileExW((current + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find.valid()) {
      if (textDebugEnabled()) textDebug("font folder " + toUtf8(current).value_or("?") + " cannot be listed; skipped");
      continue;
    }
    std::vector<std::wstring> subfolders;
    do {
      const std::wstring_view name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = current + L"\\" + std::wstring(name);
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) subfolders.push_back(std::move(path));
      } else {
        out.push_back({std::move(path), ticks(entry.ftLastWriteTime)});
      }
    } while (FindNextFileW(find.get(), &entry));
    pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()), std::make_move_iterator(subfolders.rend()));
  }
}

std::optional<std::string> readFile(const std::wstring& path) {
  const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > maxIndexBytes) return std::nullopt;
  std::string bytes(std::size_t(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &read, nullptr) ||
                         read != bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

// Written beside the old index and then put in its place, so that a start that ends half-way
// leaves the old index or the new one, never a mix.
bool writeFileWhole(const std::wstring& path, std::string_view bytes) {
  const std::wstring temporary = path + L".new";
  FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!file.valid()) return false;
  DWORD written = 0;
  const bool whole = bytes.size() <= MAXDWORD &&
                     WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                     written == bytes.size();
  file.reset();
  if (!whole) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<InstalledFont>> scanFontFolders(const std::vector<std::wstring>& folders,
                                                          const std::wstring& indexFile) {
  std::unordered_map<std::string, IndexedFile> known;
  if (auto bytes = readFile(indexFile)) {
    if (auto index = decodeFontIndex(*bytes)) {
      for (IndexedFile& f : *index) {
        std::string path = f.path;
        known.emplace(std::move(path), std::move(f));
      }
    } else {
      textDebug("font index is damaged or of another version; it is replaced");
    }
  }

  std::vector<FoundFile> found;
  for (const std::wstring& folder : folders) listFiles(folder, found);

  std::vector<IndexedFile> files;
  std::set<std::string> seen;  // folders may overlap
  std::size_t read = 0;
  for (const FoundFile& f : found) {
    auto path = toUtf8(f.path);
    if (!path) continue;  // a name that is not valid UTF-16 cannot be handed on
    if (!seen.insert(*path).second) continue;
    if (auto it = known.find(*path); it != known.end() && it->second.modified == f.modified) {
      files.push_back(std::move(it->second));
      continue;
    }
    auto fonts = describeFontFile(*path);
    if (!fonts) {
      textDebug(fonts.error().text + "; installed fonts are not used");
      return std::nullopt;
    }
    ++read;
    files.push_back({std::move(*path), f.modified, std::move(*fonts)});
  }
  textDebug("font scan read " + std::to_string(read) + " of " + std::to_string(files.size()) + " files");

  if (!writeFileWhole(indexFile, encodeFontIndex(files))) {
    textDebug("font index cannot be written; installed fonts are not used");
    return std::nullopt;
  }

  std::vector<InstalledFont> fonts;
  for (IndexedFile& file : files) {
    for (InstalledFont& f : file.fonts) fonts.push_back(std::move(f));
  }
  std::ranges::sort(fonts, [](const InstalledFont& a, const InstalledFont& b) {
    return std::tie(a.families.front(), a.path, a.index) < std::tie(b.families.front(), b.path, b.index);
  });
  return fonts;
}

}  // namespace ui::font
