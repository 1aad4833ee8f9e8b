// The program under the process's resource limits: too few threads or too little address space
// either ends it with one fatal line and status 1, or it draws and closes as usual; never a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "system/fatal_line.h"
#include "system/program.h"
#include "system/screen.h"
#include "system/xvfb.h"

namespace {

using namespace std::chrono_literals;
using harness::Program;

// The thread limit counts every thread of the user, so the program runs as a user of its own
// (a bare uid, whose count is only the program's); that takes root.
std::vector<std::string> limited(const std::string& limit) {
  std::string uid = std::to_string(40000 + getpid() % 20000);
  return {"setpriv", "--reuid=" + uid, "--regid=" + uid, "--clear-groups", "prlimit", limit, harness::vurelPath()};
}

struct LimitCase {
  const char* name;
  std::string limit;  // a prlimit option
  std::string fatal;  // how the fatal line's text begins; empty: the window works
};

[[maybe_unused]] void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class Limits : public testing::TestWithParam<LimitCase> {};

TEST_P(Limits, EndWithOneFatalLineOrDrawAndClose) {
  if (geteuid() != 0) GTEST_SKIP() << "running the program as another user takes root";
  auto x = harness::Xvfb::start();
  ASSERT_TRUE(x);
  Program p = Program::start(limited(GetParam().limit), {{"DISPLAY", x->name()}});
  ASSERT_TRUE(p.started());
  if (!GetParam().fatal.empty()) {
    EXPECT_EQ(p.waitExit(60s), 1);
    auto text = harness::fatalText(p.stderrText());
    ASSERT_TRUE(text) << p.stderrText();
    EXPECT_TRUE(harness::startsWith(*text, GetParam().fatal)) << *text;
    return;
  }
  auto w = harness::waitForWindow(x->display(), p.pid(), 60s);
  ASSERT_TRUE(w) << p.stderrText();
  // A drawn frame: the white clear in the corner and the button's blue in the middle.
  harness::Image shot = harness::waitForPixel(x->display(), *w, 400, 250, {63, 81, 181}, 60s);
  EXPECT_EQ(shot.at(0, 0), harness::white);
  EXPECT_EQ(shot.at(400, 250), (harness::Rgb{63, 81, 181}));
  harness::sendDelete(x->display(), *w);
  EXPECT_EQ(p.waitExit(60s), 0) << p.stderrText();
  EXPECT_EQ(p.stderrText(), "");
}

// ThreadSanitizer runs a thread of its own in every process.
#if defined(__SANITIZE_THREAD__)
constexpr int kSanitizerThreads = 1;
#else
constexpr int kSanitizerThreads = 0;
#endif

std::string threads(int n) { return "--nproc=" + std::to_string(n + kSanitizerThreads); }

std::vector<LimitCase> cases() {
  std::vector<LimitCase> c = {
      {"oneThread", threads(1), "failed to start the window task: "},
      {"twoThreads", threads(2), "failed to start the window's UI thread: "},
      // Three threads are the program's own; the renderer gets none, two, or some of its workers.
      {"threeThreads", threads(3), ""},
      {"fiveThreads", threads(5), ""},
      {"eightThreads", threads(8), ""},
  };
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // The sanitizers map terabytes of shadow memory up front: they cannot run under these.
  c.push_back({"tightAddressSpace", "--as=" + std::to_string(400L << 20), ""});
  c.push_back({"tooLittleAddressSpace", "--as=" + std::to_string(250L << 20), "NewContext: failed to create a GPU device"});
#endif
  return c;
}

INSTANTIATE_TEST_SUITE_P(Process, Limits, testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
