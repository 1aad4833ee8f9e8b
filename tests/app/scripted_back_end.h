#pragma once
// A back end made of a script: the test calls the window core as a window system would, and
// everything that comes out of it (events for the window task, requests to the native window, GPU
// work) lands in one log, in the order it happened. The window task's side is played on the same
// thread: every event is taken at once, and each frame submits the list the test prepared.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_core.h"
#include "gpu/context.h"
#include "ui/ops.h"

namespace test {

using Log = std::vector<std::string>;

inline std::string sizeText(ui::Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// The window task: takes each event at once and answers each frame with `list`.
class RecordingTask final : public ui::detail::EventPort {
 public:
  explicit RecordingTask(Log& log) : log_(log) {}

  bool send(ui::Event e, Until) override {
    if (gone) return false;
    if (auto* h = std::get_if<ui::WindowHandleEvent>(&e)) log_.push_back(h->handle ? "handle" : "no handle");
    if (auto* s = std::get_if<ui::StageEvent>(&e)) {
      static const char* names[] = {"paused", "inactive", "running"};
      log_.push_back(names[int(s->stage)]);
    }
    if (auto* c = std::get_if<ui::ConfigEvent>(&e)) log_.push_back("config " + sizeText(c->size));
    if (auto* d = std::get_if<ui::DestroyEvent>(&e)) log_.push_back(d->err ? "destroyed: " + d->err->text : "destroyed");
    return true;
  }

  ui::OpList* sendFrame(ui::FrameEvent e) override {
    if (gone) return nullptr;
    char metric[32];
    std::snprintf(metric, sizeof metric, " @%g", double(e.metric.pxPerDp));
    log_.push_back("frame " + sizeText(e.size) + metric);
    last = e;
    if (duringFrame) duringFrame();
    return &list;
  }

  void acknowledge() override { log_.push_back("acknowledged"); }

  ui::OpList list;                     // what every frame submits
  std::optional<ui::FrameEvent> last;  // the last frame event
  std::function<void()> duringFrame;   // runs while the window task holds the frame
  bool gone = false;                   // the window task has gone away

 private:
  Log& log_;
};

// The native window: records what the core asks of it.
class RecordingWindow final : public ui::detail::WindowRequests {
 public:
  explicit RecordingWindow(Log& log) : log_(log) {}

  void show(ui::Size client, std::string_view title) override {
    log_.push_back("show " + sizeText(client) + " \"" + std::string(title) + "\"");
  }
  void activate() override { log_.push_back("activate"); }
  void takeFocus() override { log_.push_back("take focus"); }
  void capture(bool on) override { log_.push_back(on ? "capture" : "release capture"); }
  void destroy() override { log_.push_back("destroy window"); }
  void limitSize(ui::Size max) override { log_.push_back("limit " + sizeText(max)); }
  std::optional<ui::Error> connectionError() const override { return lost; }

  std::optional<ui::Error> lost;  // the connection is dead, for this reason

 private:
  Log& log_;
};

// A GPU back end whose steps log, and fail where a test says so.
struct FakeGpu {
  Log* log = nullptr;
  std::optional<ui::Error> failContext, failFit, failDraw, failPresent;
  int maxTarget = 0;  // the device's largest target; 0: unknown
  std::function<void()> duringDraw, duringPresent;  // what the window system does meanwhile

  class Renderer final : public ui::gpu::Renderer {
   public:
    explicit Renderer(FakeGpu& gpu) : gpu_(gpu) {}
    ~Renderer() override { gpu_.log->push_back("renderer released"); }
    ui::Result<void> draw(const ui::OpList&, ui::Size size) override {
      gpu_.log->push_back("draw " + sizeText(size));
      if (gpu_.duringDraw) gpu_.duringDraw();
      if (gpu_.failDraw) return std::unexpected(*gpu_.failDraw);
      return {};
    }

   private:
    FakeGpu& gpu_;
  };

  class Context final : public ui::gpu::Context {
   public:
    explicit Context(FakeGpu& gpu) : gpu_(gpu) {}
    ~Context() override { gpu_.log->push_back("context released"); }
    ui::Result<void> fit(ui::Size client) override {
      gpu_.log->push_back("fit " + sizeText(client));
      if (gpu_.failFit) return std::unexpected(*gpu_.failFit);
      return {};
    }
    ui::Result<void> makeCurrent() override { return {}; }
    ui::Result<std::unique_ptr<ui::gpu::Renderer>> newRenderer() override {
      gpu_.log->push_back("new renderer");
      return std::make_unique<Renderer>(gpu_);
    }
    int maxTargetSize() const override { return gpu_.maxTarget; }
    ui::Result<void> present() override {
      gpu_.log->push_back("present");
      if (gpu_.duringPresent) gpu_.duringPresent();
      if (gpu_.failPresent) return std::unexpected(*gpu_.failPresent);
      return {};
    }

   private:
    FakeGpu& gpu_;
  };

  ui::gpu::Backend backend() {
    return [this]() -> ui::Result<std::unique_ptr<ui::gpu::Context>> {
      if (failContext) return std::unexpected(*failContext);
      log->push_back("new context");
      return std::make_unique<Context>(*this);
    };
  }
};

// The core with its scripted surroundings. `log` holds everything since the last take().
struct ScriptedBackEnd {
  ScriptedBackEnd() { gpu.log = &log; }

  // The native window is made at `dpi`, reported at the size the core asked for, and shown.
  void open(std::optional<float> dpi = 96) {
    core.created(0x400001, dpi, {gpu.backend()});
    core.resized(shownSize());
    core.visible(true);
    core.focused(true);
    core.activated(true);
  }
  // Opened, with its first frame drawn.
  void openAndDraw() {
    open();
    core.paintRequested();
    core.frameNow();
  }

  // The size that the core's show request asked for.
  ui::Size shownSize() const {
    for (const std::string& entry : log) {
      int w = 0, h = 0;
      if (std::sscanf(entry.c_str(), "show %dx%d", &w, &h) == 2) return {w, h};
    }
    return {};
  }

  // The log so far, which starts afresh.
  Log take() { return std::exchange(log, {}); }

  Log log;
  FakeGpu gpu;
  RecordingTask task{log};
  RecordingWindow window{log};
  ui::detail::WindowCore core{task, window, ui::detail::FrameLog(false)};
};

}  // namespace test
