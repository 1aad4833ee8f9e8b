// The program's own faces come from inside the executable: a child process shapes and rasterises
// the system's texts under strace, which must show no font file of the collection being opened.
// The same child, given a fontconfig configuration that finds no fonts, shows that the texts look
// the same without installed fonts and that a CJK ideograph then becomes the missing-glyph box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "support/builtin_faces.h"
#include "ui/shaper.h"

namespace {

constexpr const char* probeSwitch = "VUREL_FONT_PROBE";

using test_support::builtinNumber;

// Run in the child only: prints one "probe:" line per text with face, glyph and advance. With the
// switch set to "system" it shapes only the program's own texts.
TEST(FontProbeChild, ShapeTheSystemsTexts) {
  const char* mode = std::getenv(probeSwitch);
  if (mode == nullptr) GTEST_SKIP() << "runs as a child of the tests below";
  const bool systemOnly = std::string_view(mode) == "system";
  ui::Shaper shaper(withCollection(ui::builtinCollection()));
  struct Text { const char* text; ui::FontWeight weight; int px; };
  for (const Text t : {Text{"vurel gets an UI?", ui::FontWeight::Light, 96},
                       Text{"Frame 1234", ui::FontWeight::Light, 96},
                       Text{"Connect", ui::FontWeight::Normal, 14},
                       Text{"\xE4\xB8\xAD", ui::FontWeight::Normal, 14}}) {
    if (systemOnly && std::string_view(t.text) == "\xE4\xB8\xAD") continue;
    std::ostringstream line;
    line << "probe: " << t.text;
    for (const auto& g : shaper.shape(t.text, {"", ui::FontStyle::Regular, t.weight}, t.px)) {
      line << " " << builtinNumber(g.font) << ":" << g.glyph << ":" << g.advance64;
      g.font->rasterize(g.glyph, t.px, 0);
    }
    std::printf("%s\n", line.str().c_str());
  }
}

struct ChildRun {
  int status = -1;
  std::string probeLines;
  std::string debugLines;  // the toolkit's text debugging output
};

ChildRun runChild(const std::string& prefix, const char* mode = "1") {
  const std::string command = prefix + " env " + probeSwitch + "=" + mode +
                              " /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter=FontProbeChild.* 2>&1";
  ChildRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe) != nullptr) {
    if (std::string_view(buf).starts_with("probe: ")) run.probeLines += buf;
    if (std::string_view(buf).starts_with("text: ")) run.debugLines += buf;
  }
  run.status = pclose(pipe);
  return run;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NoFontFile, TheCollectionIsNeverReadFromDisk) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string trace = std::string(VUREL_BINARY_DIR) + "/font_probe.strace";
  // LeakSanitizer cannot run under ptrace; the other tests check for leaks.
  const ChildRun run = runChild("ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=open,openat,openat2 -o " + trace);
  ASSERT_EQ(run.status, 0);
  ASSERT_NE(run.probeLines.find("probe: Connect"), std::string::npos) << run.probeLines;
  const std::string opened = readFile(trace);
  ASSERT_NE(opened.find("libc.so"), std::string::npos) << "strace recorded nothing";
  // fontconfig may look at the font folders to check its cache; of the font files, only the one
  // installed font that the ideograph needed may be opened.
  std::vector<std::string> fontFiles;
  std::istringstream lines(opened);
  for (std::string line; std::getline(lines, line);) {
    const auto open = line.find('"'), close = line.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos || line.find("= -1") != std::string::npos) continue;
    const std::string path = line.substr(open + 1, close - open - 1);
    for (const char* ext : {".ttf", ".ttc", ".otf", ".TTF"}) {
      if (path.ends_with(ext)) fontFiles.push_back(path);
    }
  }
  ASSERT_EQ(fontFiles.size(), 1u) << testing::PrintToString(fontFiles);
  EXPECT_EQ(fontFiles[0].find("/Go-"), std::string::npos) << fontFiles[0];
}

// The installed fonts are looked up only when a character needs them: setting up the shaper and
// shaping the program's own texts reads no fontconfig configuration or cache, so none of that
// work stands between the start and the window.
TEST(NoFontFile, TheProgramsOwnTextsNeverLookUpInstalledFonts) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string trace = std::string(VUREL_BINARY_DIR) + "/font_probe_system.strace";
  const ChildRun run =
      runChild("ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=open,openat,openat2,stat,newfstatat,access -o " + trace,
               "system");
  ASSERT_EQ(run.status, 0);
  ASSERT_NE(run.probeLines.find("probe: Connect"), std::string::npos) << run.probeLines;
  const std::string calls = readFile(trace);
  ASSERT_NE(calls.find("libc.so"), std::string::npos) << "strace recorded nothing";
  std::istringstream lines(calls);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(".so") != std::string::npos) continue;  // the libraries themselves
    EXPECT_EQ(line.find("fonts.conf"), std::string::npos) << line;
    EXPECT_EQ(line.find("/fontconfig"), std::string::npos) << line;
    EXPECT_EQ(line.find("/usr/share/fonts"), std::string::npos) << line;
  }
}

TEST(NoFontFile, WithoutInstalledFontsTheTextsLookTheSameAndCjkIsTheMissingGlyph) {
  const std::string conf = std::string(VUREL_BINARY_DIR) + "/font_probe_empty.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const ChildRun with = runChild("");
  const ChildRun without = runChild("FONTCONFIG_FILE=" + conf);
  ASSERT_EQ(with.status, 0);
  ASSERT_EQ(without.status, 0);

  auto linesOf = [](const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  };
  const auto a = linesOf(with.probeLines), b = linesOf(without.probeLines);
  ASSERT_EQ(a.size(), 4u) << with.probeLines;
  ASSERT_EQ(b.size(), 4u) << without.probeLines;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a[std::size_t(i)], b[std::size_t(i)]);
  EXPECT_TRUE(b[3].starts_with("probe: \xE4\xB8\xAD 1:0:")) << b[3];   // face 1, glyph 0
  EXPECT_TRUE(a[3].starts_with("probe: \xE4\xB8\xAD 0:")) << a[3];     // an installed font
  // Both quietly: diagnostic lines are off by default.
  EXPECT_EQ(with.debugLines, "");
  EXPECT_EQ(without.debugLines, "");
}

TEST(NoFontFile, TextDebuggingNotesWhyInstalledFontsAreMissing) {
  const std::string conf = std::string(VUREL_BINARY_DIR) + "/font_probe_empty.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const ChildRun run = runChild("VUREL_DEBUG_TEXT=1 FONTCONFIG_FILE=" + conf);
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.debugLines.find("text: 0 installed fonts found"), std::string::npos) << run.debugLines;
}

}  // namespace
