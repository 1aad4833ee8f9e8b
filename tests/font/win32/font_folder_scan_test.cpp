// The Windows installed-font scan on folders of fonts placed by the tests, with its font index.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

#include "font/font_map.h"
#include "font/installed/windows/font_folder_scan.h"
#include "font/installed/windows/font_index.h"
#include "font/installed/windows/font_substitutes.h"
#include "font/installed_fonts.h"
#include "support/win32/placed_fonts.h"
#include "ui/shaper.h"

namespace {

namespace fs = std::filesystem;
using ui::font::InstalledFont;
using ui::font::scanFontFolders;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

std::vector<std::string> firstFamilies(const std::vector<InstalledFont>& fonts) {
  std::vector<std::string> out;
  for (const auto& f : fonts) out.push_back(f.families.front());
  return out;
}

FILETIME modified(const fs::path& file) {
  FILETIME t{};
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  GetFileTime(h, nullptr, nullptr, &t);
  CloseHandle(h);
  return t;
}

void setModified(const fs::path& file, FILETIME t) {
  HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &t));
  CloseHandle(h);
}

// A folder of fonts as a user might have it: a font, a collection in a subfolder, and a file
// that is no font at all.
struct FontFolder {
  fs::path root = test_support::scratchFolder("fonts");
  fs::path go = root / "Go-Regular.ttf";
  fs::path cjk = root / "asian" / "wqy-microhei.ttc";
  fs::path index = test_support::scratchFolder("index") / "font-index";

  FontFolder() {
    test_support::writeBuiltinFont(1, go);
    fs::create_directories(cjk.parent_path());
    fs::copy_file(test_support::hostCjkCollection(), cjk);
    std::ofstream(root / "readme.txt") << "not a font\n";
  }
  std::optional<std::vector<InstalledFont>> scan() const { return scanFontFolders({root.wstring()}, index.wstring()); }
};

TEST(FontFolderScan, DescribesEveryFaceOfEveryFileInTheFoldersAndTheirSubfolders) {
  const FontFolder folder;
  const auto fonts = folder.scan();
  ASSERT_TRUE(fonts);
  ASSERT_EQ(fonts->size(), 3u);  // the text file holds none
  EXPECT_EQ(firstFamilies(*fonts), (std::vector<std::string>{"Go", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"}));
  const InstalledFont& go = (*fonts)[0];
  EXPECT_EQ(go.path, utf8(folder.go));
  EXPECT_EQ(go.index, 0);
  EXPECT_EQ(go.traits.style, ui::FontStyle::Regular);
  EXPECT_EQ(go.traits.weightClass, 400);
  EXPECT_EQ(go.traits.width, 100);
  EXPECT_TRUE(go.hasChar(U'A'));
  EXPECT_FALSE(go.hasChar(U'中'));
  for (int face : {0, 1}) {
    const InstalledFont& f = (*fonts)[1 + face];
    EXPECT_EQ(f.path, utf8(folder.cjk));
    EXPECT_EQ(f.index, face);
    EXPECT_TRUE(f.hasChar(U'中'));
  }
  // The index now holds every file, the one without fonts too.
  const auto index = ui::font::decodeFontIndex(readAll(folder.index));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->size(), 3u);
  // The scan leaves no file open, the one that is no font included: each can be deleted.
  for (const fs::path& file : {folder.go, folder.cjk, folder.root / "readme.txt"}) {
    std::error_code ec;
    EXPECT_TRUE(fs::remove(file, ec)) << file << ": " << ec.message();
  }
}

// The font map opens an installed font by the path the scan gave, whatever characters it holds.
TEST(FontFolderScan, AFontFromTheScanDrawsWhatTheProgramsFacesLack) {
  const FontFolder folder;
  const auto fonts = folder.scan();
  ASSERT_TRUE(fonts);
  struct Fonts final : ui::font::InstalledFonts {
    std::vector<InstalledFont> list;
    std::span<const InstalledFont> fonts() const override { return list; }
    std::vector<std::string> substitutes(std::string_view) const override { return {}; }
  } installed;
  installed.list = *fonts;
  ui::font::FontMap map(ui::builtinCollection(), [&] { return &installed; });
  auto plan = map.plan("", ui::FontStyle::Regular, 400);
  const ui::Font& f = map.choose(U'中', plan);
  EXPECT_NE(&f, &map.lastResort());
  EXPECT_EQ(f.family(), "WenQuanYi Micro Hei");
  EXPECT_EQ(map.installedCount(), 2u);  // the installed copy of a built-in family stays out
}

TEST(FontFolderScan, AFileWithTheSameModificationTimeIsTakenFromTheIndex) {
  const FontFolder folder;
  ASSERT_TRUE(folder.scan());
  // Other contents under the old time: the index still speaks for the file.
  const FILETIME before = modified(folder.go);
  fs::remove(folder.go);
  test_support::writeBuiltinFont(7, folder.go);  // the monospaced face
  setModified(folder.go, before);
  auto fonts = folder.scan();
  ASSERT_TRUE(fonts);
  EXPECT_EQ(fonts->front().families.front(), "Go");
  // A new time: read again.
  FILETIME later = before;
  later.dwLowDateTime += 10'000'000;
  if (later.dwLowDateTime < before.dwLowDateTime) ++later.dwHighDateTime;
  setModified(folder.go, later);
  fonts = folder.scan();
  ASSERT_TRUE(fonts);
  EXPECT_EQ(firstFamilies(*fonts), (std::vector<std::string>{"Go Mono", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"}));
  // A file that is gone leaves the index with the next scan.
  fs::remove(folder.go);
  fonts = folder.scan();
  ASSERT_TRUE(fonts);
  EXPECT_EQ(fonts->size(), 2u);
  EXPECT_EQ(ui::font::decodeFontIndex(readAll(folder.index))->size(), 2u);
}

TEST(FontFolderScan, AnIndexThatDoesNotReadBackIsReplaced) {
  const FontFolder folder;
  ASSERT_TRUE(folder.scan());
  const std::string good = readAll(folder.index);
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x20;
  const std::string damaged[] = {"", "vurel font index", good.substr(0, good.size() / 2), flipped,
                                 std::string(4096, '\xff')};
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    std::ofstream(folder.index, std::ios::binary | std::ios::trunc) << bytes;
    const auto fonts = folder.scan();
    ASSERT_TRUE(fonts);
    EXPECT_EQ(fonts->size(), 3u);
    EXPECT_EQ(readAll(folder.index), good);
  }
}

TEST(FontFolderScan, MissingFoldersAreSkipped) {
  const FontFolder folder;
  const fs::path missing = folder.root / "no-such-folder";
  const auto fonts = scanFontFolders({missing.wstring(), folder.root.wstring(), (folder.root / "asian").wstring()},
                                     folder.index.wstring());
  ASSERT_TRUE(fonts);
  EXPECT_EQ(fonts->size(), 3u);  // the collection once, though two folders reach it
  const auto none = scanFontFolders({missing.wstring()}, folder.index.wstring());
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(FontFolderScan, AFileThatCannotBeOpenedOrAnIndexThatCannotBeWrittenLeavesNoInstalledFonts) {
  const FontFolder folder;
  // An index folder that does not exist.
  EXPECT_FALSE(scanFontFolders({folder.root.wstring()}, (folder.root / "gone" / "font-index").wstring()));
  // A font file that another program holds without sharing it.
  HANDLE held = CreateFileW(folder.go.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(folder.scan());
  CloseHandle(held);
  EXPECT_TRUE(folder.scan());
}

TEST(FontIndex, EncodesAndDecodesEveryField) {
  InstalledFont f;
  f.families = {"Fam", "Fam Bold \xC3\xA9"};
  f.traits = {ui::FontStyle::Italic, 700, 75};
  f.path = "C:\\Fonts\\f\xC3\xA9.ttc";
  f.index = 3;
  f.coverage.add(U'A', U'Z');
  f.coverage.add(U'中');
  const ui::font::IndexedFile files[] = {{f.path, 0x01D9'0000'1234'5678ull, {f, f}}, {"C:\\x.txt", 7, {}}};
  const std::string bytes = ui::font::encodeFontIndex(files);
  const auto back = ui::font::decodeFontIndex(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].path, f.path);
  EXPECT_EQ((*back)[0].modified, 0x01D9'0000'1234'5678ull);
  ASSERT_EQ((*back)[0].fonts.size(), 2u);
  const InstalledFont& g = (*back)[0].fonts[1];
  EXPECT_EQ(g.families, f.families);
  EXPECT_EQ(g.path, f.path);
  EXPECT_EQ(g.index, 3);
  EXPECT_EQ(g.traits.style, ui::FontStyle::Italic);
  EXPECT_EQ(g.traits.weightClass, 700);
  EXPECT_EQ(g.traits.width, 75);
  EXPECT_TRUE(std::ranges::equal(g.coverage.ranges(), f.coverage.ranges()));
  EXPECT_TRUE((*back)[1].fonts.empty());
  // Whatever is cut off, it is no index.
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(ui::font::decodeFontIndex(bytes.substr(0, n))) << n;
  EXPECT_FALSE(ui::font::decodeFontIndex(bytes + '\0'));
}

TEST(InstalledFontsOnWindows, TheUsersFontFolderIsScannedWithTheIndexInLocalAppData) {
  // The test environment placed a CJK collection and DejaVu Sans in the user's font folder.
  const auto scan = ui::font::scanInstalledFonts();
  EXPECT_EQ(firstFamilies({scan->fonts().begin(), scan->fonts().end()}),
            (std::vector<std::string>{"DejaVu Sans", "WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"}));
  wchar_t localAppData[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"LocalAppData", localAppData, MAX_PATH), 0u);
  EXPECT_TRUE(ui::font::decodeFontIndex(readAll(fs::path(localAppData) / "vurel" / "font-index")));
}

TEST(InstalledFontsOnWindows, NoLocalAppDataMeansNoInstalledFontsAndNoIndex) {
  wchar_t saved[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"LocalAppData", saved, MAX_PATH), 0u);
  const fs::path index = fs::path(saved) / "vurel" / "font-index";
  for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L""}) {
    SetEnvironmentVariableW(L"LocalAppData", value);
    fs::remove(index);
    EXPECT_TRUE(ui::font::scanInstalledFonts()->fonts().empty());
    EXPECT_FALSE(fs::exists(index));
  }
  SetEnvironmentVariableW(L"LocalAppData", saved);
}

TEST(InstalledFontsOnWindows, SubstitutesComeFromTheRegistry) {
  const auto table = ui::font::readFontSubstitutes();
  ASSERT_FALSE(table.empty());
  // Wine's registry names "Arial CE,238" with "Arial,238": character sets are left out.
  EXPECT_EQ(ui::font::substitutesFor(table, "arial ce"), (std::vector<std::string>{"Arial"}));
  const std::vector<ui::font::FontSubstitute> made = {
      {"Shell", "Tahoma"}, {"Shell", "tahoma"}, {"Shell", "Shell"}, {"Other", "Arial"}, {"SHELL", "Verdana"}};
  EXPECT_EQ(ui::font::substitutesFor(made, "She ll"), (std::vector<std::string>{"Tahoma", "Verdana"}));
  EXPECT_TRUE(ui::font::substitutesFor(made, "Nobody").empty());
}

}  // namespace
