/*
 * Tests the fontconfig-backed scan of installed fonts and how FontMap uses it. installedFonts()
 * returns one scan shared by the process, whose entries carry families, a file path, traits and a
 * coverage test. scanFontconfig builds a separate scan from a configuration file that writeConfig
 * places in the build directory. The tests cover the system scan, configurations that find
 * nothing, a listed font whose file is gone when FontMap opens it, and substitutes taken from the
 * configuration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "font/font_map.h"
#include "font/installed/fontconfig/fontconfig_source.h"
#include "font/installed_fonts.h"

namespace {

// Wraps the body in a fontconfig root element, writes it to the build directory, overwriting any
// earlier file, and returns the path.
std::string writeConfig(const std::string& name, const std::string& body) {
  const std::string path = std::string(VUREL_BINARY_DIR) + "/" + name;
  // The temporary stream is flushed and closed at the end of this statement, before fontconfig
  // reads the path.
  std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig>" << body << "</fontconfig>\n";
  return path;
}

TEST(InstalledFontScan, FindsTheInstalledFontsWithTheirTraitsAndCoverage) {
  const auto& scan = ui::font::installedFonts();
  // Equal addresses show that a second call returns the same scan object.
  EXPECT_EQ(&scan, &ui::font::installedFonts());  // once per process
  bool cjk = false, goRegular = false;
  for (const auto& f : scan.fonts()) {
    ASSERT_FALSE(f.families.empty());
    ASSERT_FALSE(f.path.empty());
    cjk |= f.hasChar(U'中');
    if (f.families.front() == "Go" && f.traits.style == ui::FontStyle::Regular && f.traits.weightClass == 400) {
      goRegular = true;
      EXPECT_EQ(f.traits.width, 100);
      EXPECT_TRUE(f.hasChar(U'A'));
      EXPECT_FALSE(f.hasChar(U'中'));
    }
  }
  EXPECT_TRUE(cjk) << "no installed CJK font: apt-get install fonts-wqy-microhei";
  EXPECT_TRUE(goRegular) << "fonts-go is not installed system-wide";
}

TEST(InstalledFontScan, ConfigurationsThatFindNothingLeaveNoFonts) {
  struct Case { const char* name; std::string path; };
  // The last row names a file that does not exist. The scan must still be a non-null, empty
  // object.
  const Case cases[] = {
      {"no font folders", writeConfig("font_scan_empty.conf", "")},
      {"a missing folder", writeConfig("font_scan_missing.conf", "<dir>/nonexistent/vurel-fonts</dir>")},
      {"a damaged file", writeConfig("font_scan_damaged.conf", "<dir>")},
      {"no file at all", std::string(VUREL_BINARY_DIR) + "/no-such-fonts.conf"},
  };
  for (const auto& c : cases) {
    auto scan = ui::font::scanFontconfig(c.path);
    ASSERT_NE(scan, nullptr) << c.name;
    EXPECT_TRUE(scan->fonts().empty()) << c.name;
  }
}

// A font that fontconfig listed but that cannot be opened when it is needed: the character falls
// to the last-resort face, and the font is not tried again.
TEST(InstalledFontScan, AFontThatCannotBeOpenedLeavesTheBuiltinFacesInCharge) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(VUREL_BINARY_DIR) / "font_scan_vanishing";
  // Starting from an empty folder keeps a copy left by an earlier run from making copy_file throw.
  // The private cachedir keeps this folder's fontconfig cache inside it.
  fs::remove_all(dir);
  fs::create_directories(dir / "cache");
  const fs::path font = dir / "Vanishing.ttf";
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", font);
  const std::string conf = writeConfig("font_scan_vanishing.conf", "<dir>" + dir.string() + "</dir><cachedir>" +
                                                                       (dir / "cache").string() + "</cachedir>");
  auto scan = ui::font::scanFontconfig(conf);
  // The copied file is the only font in the configured folder, so it is the scan's single entry.
  ASSERT_EQ(scan->fonts().size(), 1u);

  const ui::Font& regular = *ui::builtinCollection()[0].font;
  char32_t only = 0;
  // Searches U+0100 to U+2FFF for a character the copy maps but the regular built-in face does
  // not, so choosing it must leave the built-in faces.
  for (char32_t c = 0x100; c < 0x3000 && only == 0; ++c) {
    if (scan->fonts()[0].hasChar(c) && !regular.hasChar(c)) only = c;
  }
  ASSERT_NE(only, 0u);

  {
    // This map opens the file while it exists. The block destroys it before the file is removed,
    // so the next map must open it afresh.
    ui::font::FontMap map(ui::builtinCollection(), [&] { return scan.get(); });
    auto plan = map.plan("", ui::FontStyle::Regular, 400);
    EXPECT_NE(&map.choose(only, plan), &map.lastResort());  // readable: it draws
  }
  fs::remove(font);
  // A new map reads the same scan, whose entry still names the deleted file, so opening fails on
  // first use.
  ui::font::FontMap map(ui::builtinCollection(), [&] { return scan.get(); });
  auto plan = map.plan("", ui::FontStyle::Regular, 400);
  EXPECT_EQ(&map.choose(only, plan), &map.lastResort());
  EXPECT_EQ(&map.choose(only, plan), &map.lastResort());
  fs::remove_all(dir);
}

TEST(InstalledFontScan, SubstitutesComeFromTheConfiguration) {
  // "monospace" is a generic name. Each substitute must be another name, never the generic itself.
  const auto subs = ui::font::installedFonts().substitutes("monospace");
  EXPECT_FALSE(subs.empty());
  for (const auto& s : subs) EXPECT_NE(s, "monospace");
}

}  // namespace
