// The X11 window in this process, seen from the window task's side: which events come, in which
// order, and how the window ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ui_thread_driver.h"
#include "app/x11/x11_window.h"
#include "system/screen.h"
#include "system/xvfb.h"
#include "ui/ops.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;

// Runs the window against a private server; DISPLAY points there for the test's life.
class X11Window : public testing::Test {
 protected:
  void SetUp() override {
    x_ = harness::Xvfb::start();
    ASSERT_TRUE(x_);
    const char* old = std::getenv("DISPLAY");
    oldDisplay_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("DISPLAY", x_->name().c_str(), 1);
  }
  void TearDown() override {
    if (oldDisplay_) setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
  }

  // Waits, answering frame events with an empty list, until an event of kind T comes.
  template <class T>
  std::optional<T> until(ui::Window& w, std::vector<std::string>* seen = nullptr) {
    for (int i = 0; i < 1000; ++i) {
      ui::Event e = w.nextEvent();
      if (seen) seen->push_back(name(e));
      if (auto* f = std::get_if<ui::FrameEvent>(&e)) f->frame(ops_);
      if (auto* t = std::get_if<T>(&e)) return *t;
      if (std::holds_alternative<ui::DestroyEvent>(e)) return std::nullopt;
    }
    return std::nullopt;
  }

  static std::string name(const ui::Event& e) {
    return std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, ui::WindowHandleEvent>) return v.handle ? "handle" : "no handle";
          if constexpr (std::is_same_v<V, ui::StageEvent>)
            return v.stage == ui::Stage::Running ? "running" : v.stage == ui::Stage::Inactive ? "inactive" : "paused";
          if constexpr (std::is_same_v<V, ui::ConfigEvent>)
            return "config " + std::to_string(v.size.w) + "x" + std::to_string(v.size.h);
          if constexpr (std::is_same_v<V, ui::FrameEvent>)
            return "frame " + std::to_string(v.size.w) + "x" + std::to_string(v.size.h);
          if constexpr (std::is_same_v<V, ui::DestroyEvent>) return v.err ? "destroy: " + v.err->text : "destroy";
          return "none";
        },
        e);
  }

  std::unique_ptr<harness::Xvfb> x_;
  std::optional<std::string> oldDisplay_;
  ui::OpList ops_;
};

TEST_F(X11Window, OpensWithTheHandleThenShowsAndThenAsksForFrames) {
  ui::Window w;
  ui::Event first = w.nextEvent();
  auto* handle = std::get_if<ui::WindowHandleEvent>(&first);
  ASSERT_NE(handle, nullptr) << name(first);
  ASSERT_TRUE(handle->handle);
  // Made, but neither sized nor shown until this side waits again.
  XWindowAttributes a{};
  XGetWindowAttributes(x_->display(), Window(*handle->handle), &a);
  EXPECT_EQ(a.map_state, IsUnmapped);
  EXPECT_EQ(harness::title(x_->display(), Window(*handle->handle)), "");

  std::vector<std::string> seen;
  auto frame = until<ui::FrameEvent>(w, &seen);
  ASSERT_TRUE(frame) << testing::PrintToString(seen);
  EXPECT_EQ(seen, (std::vector<std::string>{"config 800x600", "running", "frame 800x600"}));
  EXPECT_EQ(frame->metric, (ui::Metric{1, 1}));
  EXPECT_EQ(frame->insets, ui::Insets{});
  EXPECT_NE(frame->queue, nullptr);
  XGetWindowAttributes(x_->display(), Window(*handle->handle), &a);
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_EQ(harness::title(x_->display(), Window(*handle->handle)), "vurel");
  // With no window manager to ask, the window takes the keyboard focus itself.
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x_->display(), &focus, &revert);
  EXPECT_EQ(focus, Window(*handle->handle));
}

TEST_F(X11Window, FramesCarryTheMetricOfTheDpi) {
  x_->setDpi(120);
  ui::Window w;
  auto frame = until<ui::FrameEvent>(w);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->metric, (ui::Metric{1.25f, 1.25f}));
  EXPECT_EQ(frame->size, (ui::Size{1000, 750}));
}

// A DPI the desktop publishes by mistake opens the default window at the default DPI.
TEST_F(X11Window, AnUnusableDpiOpensTheWindowAt96) {
  x_->setDpi(10000);
  ui::Window w;
  auto frame = until<ui::FrameEvent>(w);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->metric, (ui::Metric{1, 1}));
  EXPECT_EQ(frame->size, (ui::Size{800, 600}));
}

// The window keeps its size in pixels; the frames that follow carry the new DPI.
TEST_F(X11Window, ADpiChangeWhileRunningReachesTheNextFrameAndNothingElse) {
  ui::Window w;
  auto handle = until<ui::WindowHandleEvent>(w);
  ASSERT_TRUE(handle && handle->handle);
  ASSERT_TRUE(until<ui::FrameEvent>(w));
  x_->setDpi(120);
  XClearArea(x_->display(), Window(*handle->handle), 0, 0, 0, 0, True);  // a repaint request
  XFlush(x_->display());
  std::vector<std::string> seen;
  // A frame that was already on its way may come first, at the old DPI.
  std::optional<ui::FrameEvent> frame = until<ui::FrameEvent>(w, &seen);
  if (frame && frame->metric == ui::Metric{1, 1}) {
    XClearArea(x_->display(), Window(*handle->handle), 0, 0, 0, 0, True);
    XFlush(x_->display());
    frame = until<ui::FrameEvent>(w, &seen);
  }
  ASSERT_TRUE(frame) << testing::PrintToString(seen);
  EXPECT_EQ(frame->metric, (ui::Metric{1.25f, 1.25f}));
  for (const std::string& e : seen) EXPECT_EQ(e, "frame 800x600");
}

TEST_F(X11Window, LosingTheFocusMakesItInactiveAndRegainingItRunning) {
  ui::Window w;
  auto handle = until<ui::WindowHandleEvent>(w);
  ASSERT_TRUE(handle && handle->handle);
  ASSERT_TRUE(until<ui::FrameEvent>(w));
  Window window = Window(*handle->handle);
  // Each focus change is followed by a repaint request, so a frame closes each round of events.
  auto focusThenFrame = [&](Window to) {
    XSetInputFocus(x_->display(), to, RevertToNone, CurrentTime);
    XClearArea(x_->display(), window, 0, 0, 0, 0, True);
    XFlush(x_->display());
    std::vector<std::string> seen;
    until<ui::FrameEvent>(w, &seen);
    return seen;
  };
  EXPECT_EQ(focusThenFrame(None), (std::vector<std::string>{"inactive", "frame 800x600"}));
  EXPECT_EQ(focusThenFrame(window), (std::vector<std::string>{"running", "frame 800x600"}));
}

TEST_F(X11Window, ClosingGivesTheHandleWithoutAWindowThenTheDestroyWithoutError) {
  ui::Window w;
  auto handle = until<ui::WindowHandleEvent>(w);
  ASSERT_TRUE(handle && handle->handle);
  ASSERT_TRUE(until<ui::FrameEvent>(w));
  harness::sendDelete(x_->display(), Window(*handle->handle));
  std::vector<std::string> seen;
  until<ui::DestroyEvent>(w, &seen);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "no handle");
  EXPECT_EQ(seen.back(), "destroy");
}

TEST_F(X11Window, ALostServerEndsTheWindowWithAnError) {
  ui::Window w;
  ASSERT_TRUE(until<ui::FrameEvent>(w));
  x_->kill();
  std::vector<std::string> seen;
  until<ui::DestroyEvent>(w, &seen);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().rfind("destroy: X connection to \"" + x_->name() + "\" lost: ", 0), 0u) << seen.back();
}

TEST_F(X11Window, NoServerEndsTheWindowAtTheFirstWait) {
  setenv("DISPLAY", ":4243", 1);
  ui::Window w;
  ui::Event e = w.nextEvent();
  auto* destroy = std::get_if<ui::DestroyEvent>(&e);
  ASSERT_NE(destroy, nullptr) << name(e);
  ASSERT_TRUE(destroy->err);
  EXPECT_EQ(destroy->err->text.rfind("XOpenDisplay failed: cannot open display \":4243\"", 0), 0u)
      << destroy->err->text;
}

}  // namespace
