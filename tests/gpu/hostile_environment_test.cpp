// The real program where the GPU libraries are missing or the window surface cannot encode sRGB.
// Each case runs build/vurel on a private Xvfb.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::Program;

// The text after the header of a single dated line "YYYY/MM/DD HH:MM:SS text\n".
std::optional<std::string> fatalText(const std::string& out) {
  const std::string form = "dddd/dd/dd dd:dd:dd ";
  if (out.size() < form.size() + 1 || out.back() != '\n') return std::nullopt;
  for (std::size_t i = 0; i < form.size(); ++i) {
    bool ok = form[i] == 'd' ? std::isdigit(static_cast<unsigned char>(out[i])) != 0 : out[i] == form[i];
    if (!ok) return std::nullopt;
  }
  std::string text = out.substr(form.size(), out.size() - form.size() - 1);
  if (text.find('\n') != std::string::npos) return std::nullopt;
  return text;
}

// A directory that shadows one library with a file that is no library, through LD_LIBRARY_PATH.
std::filesystem::path shadowing(const std::string& library) {
  std::filesystem::path dir = harness::outputDir() / ("shadow-" + library);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / library) << "not a library\n";
  return dir;
}

struct MissingCase {
  const char* name;
  std::string library;
};

class MissingLibrary : public testing::TestWithParam<MissingCase> {};

TEST_P(MissingLibrary, GivesOneFatalLineNamingItAndStatus1) {
  auto x = harness::Xvfb::start();
  ASSERT_TRUE(x);
  const std::filesystem::path dir = shadowing(GetParam().library);
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}, {"LD_LIBRARY_PATH", dir.string()}});
  ASSERT_TRUE(p.started());
  EXPECT_EQ(p.waitExit(20s), 1);
  const std::string err = p.stderrText();
  auto text = fatalText(err);
  ASSERT_TRUE(text) << err;
  EXPECT_EQ(text->rfind("NewContext: failed to create a GPU device, tried: ", 0), 0u) << err;
  // The library's name, then the loader's own message, which names the file it found.
  const std::string expected = "egl: failed to load " + GetParam().library + ": " + (dir / GetParam().library).string();
  EXPECT_NE(text->find(expected), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Gpu, MissingLibrary,
                         testing::Values(MissingCase{"Egl", "libEGL.so.1"}, MissingCase{"Gles", "libGLESv2.so.2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A driver that offers OpenGL ES 2 only: the context step refuses it and says what it tried,
// rather than handing over a context that the renderer cannot draw on.
TEST(OnlyGles2, TheContextStepRefusesItSayingWhatItTried) {
  auto x = harness::Xvfb::start();
  ASSERT_TRUE(x);
  Program p = Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}, {"MESA_GLES_VERSION_OVERRIDE", "2.0"}});
  ASSERT_TRUE(p.started());
  EXPECT_EQ(p.waitExit(20s), 1);
  const std::string err = p.stderrText();
  auto text = fatalText(err);
  ASSERT_TRUE(text) << err;
  EXPECT_EQ(text->rfind("NewContext: failed to create a GPU device, tried: ", 0), 0u) << err;
  EXPECT_NE(text->find("OpenGL ES 3"), std::string::npos) << err;
  EXPECT_NE(text->find("OpenGL ES 2 is not drawn on"), std::string::npos) << err;
}

// Runs the program until its button is up and returns the window's pixels.
harness::Image shownWindow(const std::map<std::string, std::string>& extra) {
  auto x = harness::Xvfb::start();
  if (!x) {
    ADD_FAILURE() << "Xvfb did not start";
    return {};
  }
  std::map<std::string, std::string> env = extra;
  env["DISPLAY"] = x->name();
  Program p = Program::start(harness::vurelPath(), env);
  auto w = harness::waitForWindow(x->display(), p.pid(), 20s);
  if (!w) {
    ADD_FAILURE() << "no window; stderr: " << p.stderrText();
    return {};
  }
  // The middle of the client area is the button's colour once the first frame is up.
  harness::WindowSize size = harness::clientSize(x->display(), *w);
  harness::Image img =
      harness::waitForPixel(x->display(), *w, size.w / 2, size.h / 4, harness::Rgb{63, 81, 181}, 10s);
  harness::savePng(img, harness::outputDir() / (extra.empty() ? "surface-srgb.png" : "surface-linear.png"));
  return img;
}

// Where EGL offers no sRGB window surface, the colours are encoded by the renderer instead: the
// same pixels as on an sRGB surface, not a darker picture.
TEST(LinearSurface, ShowsTheSameColoursAsAnSrgbSurface) {
  harness::Image srgb = shownWindow({});
  harness::Image linear = shownWindow({{"VUREL_TEST_LINEAR_SURFACE", "1"}});
  ASSERT_EQ(linear.w, srgb.w);
  ASSERT_EQ(linear.h, srgb.h);
  ASSERT_GT(srgb.w, 0);
  EXPECT_EQ(linear.at(srgb.w / 2, srgb.h / 4), (harness::Rgb{63, 81, 181}));
  EXPECT_EQ(linear.corners(), srgb.corners());
  int off = 0;
  for (int y = 0; y < srgb.h; ++y) {
    for (int x = 0; x < srgb.w; ++x) {
      const harness::Rgb a = srgb.at(x, y), b = linear.at(x, y);
      if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) ++off;
    }
  }
  // Only the anti-aliased edges of the corners and the label's glyphs may differ: there the
  // blend of partial coverage happens on encoded values.
  EXPECT_LT(off, srgb.w * srgb.h / 500) << off << " pixels differ";
}

}  // namespace
