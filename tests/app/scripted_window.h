#pragma once
// A window driven by a script instead of a window system, for testing `loop`: each wait yields the
// next scripted event; frame events take their submitted list to a callback, the UI thread's part.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/driver.h"
#include "ui/ops.h"
#include "ui/window.h"

std::optional<ui::Error> loop(ui::Window& w);  // main.cpp

namespace test {

struct Frame {
  ui::Size size{800, 600};
  bool failDrawing = false;  // the drawing fails: the next wait yields the destroy event
};

using Step = std::variant<ui::Event, Frame>;

// What the script saw of each submitted frame.
struct Submitted {
  const ui::OpList* list = nullptr;
  std::vector<std::string> texts;  // the semantic labels recorded, in order
  ui::RectF largestFill;           // the largest filled rectangle
};

class ScriptedDriver final : public ui::detail::WindowDriver, ui::detail::FrameSink {
 public:
  explicit ScriptedDriver(std::vector<Step> script) : script_(script.begin(), script.end()) {}

  ui::Event nextEvent() override {
    ++waits;
    // Every frame event is answered by exactly one submission before the next wait.
    EXPECT_EQ(submitsDue_, 0) << "a frame event was not submitted before the next wait";
    submitsDue_ = 0;
    if (failure_) {
      ui::Error err = *failure_;
      failure_.reset();
      script_.clear();
      return ui::DestroyEvent{err};
    }
    if (script_.empty()) return ui::DestroyEvent{};
    Step step = script_.front();
    script_.pop_front();
    if (auto* e = std::get_if<ui::Event>(&step)) return *e;
    const Frame& f = std::get<Frame>(step);
    currentFails_ = f.failDrawing;
    submitsDue_ = 1;
    ui::FrameEvent e;
    e.size = f.size;
    e.metric = ui::Metric{1, 1};
    e.sink = this;
    return e;
  }

  void submit(ui::OpList& ops) override {
    --submitsDue_;
    Submitted s{&ops, {}, {}};
    float area = -1;
    for (const ui::Op& op : ops.ops()) {
      if (auto* label = std::get_if<ui::SemanticLabelOp>(&op)) s.texts.emplace_back(ops.text(*label));
      if (auto* fill = std::get_if<ui::FillRRectOp>(&op)) {
        float a = (fill->rect.max.x - fill->rect.min.x) * (fill->rect.max.y - fill->rect.min.y);
        if (a > area) {
          area = a;
          s.largestFill = fill->rect;
        }
      }
    }
    submitted.push_back(s);
    if (currentFails_) failure_ = ui::Error{"eglSwapBuffers failed (300d)"};
  }

  int waits = 0;
  std::vector<Submitted> submitted;

 private:
  std::deque<Step> script_;
  int submitsDue_ = 0;
  bool currentFails_ = false;
  std::optional<ui::Error> failure_;
};

// A script from its steps, each an event or a frame. (Built one by one: a braced list of variants
// of variants trips GCC 12's uninitialised-use warning under the sanitizers.)
template <class... S>
std::vector<Step> script(const S&... steps) {
  std::vector<Step> v;
  v.reserve(sizeof...(steps));
  (v.push_back(Step(steps)), ...);
  return v;
}

// Runs `loop` over a script. The window (and with it the driver) lives as long as the run.
struct ScriptRun {
  explicit ScriptRun(std::vector<Step> script) {
    auto d = std::make_unique<ScriptedDriver>(std::move(script));
    driver = d.get();
    window = ui::Window(std::move(d));
    result = loop(window);
  }

  ui::Window window{std::unique_ptr<ui::detail::WindowDriver>{}};
  ScriptedDriver* driver = nullptr;
  std::optional<ui::Error> result;
};

}  // namespace test
