#include "app/window_core.h"

#include <chrono>
#include <utility>

#include "app/dpi.h"
#include "ui/unit.h"

namespace ui::detail {

WindowCore::WindowCore(EventPort& task, WindowRequests& window, FrameLog log)
    : task_(task), window_(window), log_(log) {}

bool WindowCore::held(std::function<void()> call) {
  if (!inFrame_) return false;
  held_.push_back(std::move(call));
  return true;
}

bool WindowCore::send(Event e, EventPort::Until until) {
  if (task_.send(std::move(e), until)) return true;
  // The window task has gone: nothing more to do.
  done_ = true;
  return false;
}

void WindowCore::created(std::uintptr_t handle, std::optional<float> dpi, std::vector<gpu::Backend> backends) {
  if (done_) return;
  dpi_ = usableDpi(dpi);
  drawer_.emplace(std::move(backends));
  if (!send(WindowHandleEvent{handle}, EventPort::Until::NextWait)) return;
  Metric metric = metricForDpi(dpi_);
  // A window is at least one pixel wide and high, whatever the DPI makes of it.
  window_.show(Size{std::max(1, metric.dp(defaultWidthDp)), std::max(1, metric.dp(defaultHeightDp))},
               defaultTitle);
}

void WindowCore::resized(Size client) {
  if (held([=, this] { resized(client); })) return;
  client_ = client;
  update();
}

void WindowCore::visible(bool shown) {
  if (held([=, this] { visible(shown); })) return;
  shown_ = shown;
  update();
  if (shown_ && !activated_ && !done_) {
    activated_ = true;
    window_.activate();
  }
}

// What the window task sees: a window that is not shown has an empty client area and is paused;
// showing it again makes it running. A configuration event only when the size changes.
void WindowCore::update() {
  if (done_) return;
  Size size = shown_ ? client_ : Size{};
  if (size != reported_) {
    reported_ = size;
    if (!send(ConfigEvent{size})) return;
  }
  if (!shown_) {
    setStage(Stage::Paused);
  } else if (stage_ == Stage::Paused) {
    setStage(Stage::Running);
  }
}

void WindowCore::setStage(Stage stage) {
  if (stage == stage_ || done_) return;
  stage_ = stage;
  // A paused window holds no renderer; the first frame after it makes a new one.
  if (stage == Stage::Paused && drawer_) drawer_->dropRenderer();
  send(StageEvent{stage}, EventPort::Until::NextWait);
}

void WindowCore::activated(bool active) {
  if (held([=, this] { activated(active); })) return;
  if (stage_ != Stage::Paused) setStage(active ? Stage::Running : Stage::Inactive);
}

void WindowCore::focused(bool focus) {
  if (held([=, this] { focused(focus); })) return;
  if (focus == focused_) return;
  focused_ = focus;
  if (router_.dispatch(input::RawFocus{focus})) pacing_.redrawDue();
}

void WindowCore::dpiChanged(std::optional<float> dpi) {
  if (held([=, this] { dpiChanged(dpi); })) return;
  dpi_ = usableDpi(dpi);
}

void WindowCore::paintRequested() {
  if (held([this] { paintRequested(); })) return;
  pacing_.repaintRequested();
}

void WindowCore::pointer(const input::RawPointer& e) {
  if (held([=, this] { pointer(e); })) return;
  if (done_) return;
  if (e.kind == input::PointerKind::Press && !focused_) window_.takeFocus();
  bool wasHeld = buttons_ != input::Buttons::None;
  buttons_ = e.kind == input::PointerKind::Cancel ? input::Buttons::None : e.buttons;
  bool isHeld = buttons_ != input::Buttons::None;
  if (isHeld != wasHeld) window_.capture(isHeld);
  if (router_.dispatch(e)) pacing_.redrawDue();
}

void WindowCore::key(const input::RawKey& e) {
  if (held([=, this] { key(e); })) return;
  if (done_) return;
  if (router_.dispatch(e)) pacing_.redrawDue();
}

// The handle goes first: the GPU context and renderer are released, then the window task hears
// that the native window is gone.
void WindowCore::handOverTheHandle() {
  if (handleGone_) return;
  handleGone_ = true;
  drawer_.reset();
  send(WindowHandleEvent{}, EventPort::Until::NextWait);
}

void WindowCore::closeRequested() {
  if (held([this] { closeRequested(); })) return;
  if (done_) return;
  handOverTheHandle();
  if (done_) return;
  // The window system may report the destruction from inside this call; it finds the handle gone.
  window_.destroy();
  finish(std::nullopt);
}

void WindowCore::destroyed() {
  if (held([this] { destroyed(); })) return;
  if (done_) return;
  handOverTheHandle();
  finish(std::nullopt);
}

void WindowCore::failed(Error err) {
  if (held([this, err] { failed(err); })) return;
  finish(std::move(err));
}

// The last event: the GPU goes before it, and nothing follows it.
void WindowCore::finish(std::optional<Error> err) {
  if (done_) return;
  done_ = true;
  drawer_.reset();
  if (err) {
    if (auto lost = window_.connectionError()) err = std::move(lost);
  }
  task_.send(DestroyEvent{std::move(err)});
}

bool WindowCore::frameNow() {
  if (done_ || inFrame_ || !drawer_) return false;
  std::optional<FrameKind> kind = pacing_.frameNow(reported_, stage_);
  if (!kind) return false;
  Size size = reported_;
  FrameEvent e{.now = std::chrono::steady_clock::now(),
               .metric = metricForDpi(dpi_),
               .size = size,
               .insets = {},
               .queue = &router_,
               .sink = nullptr};
  log_.frame(size, *kind);
  inFrame_ = true;
  OpList* ops = task_.sendFrame(e);
  Result<void> drawn;
  if (ops) {
    drawn = window_.checkConnection();
    if (drawn) drawn = drawer_->draw(*ops, size, *kind);
    if (drawn && router_.frame(*ops)) pacing_.redrawDue();
    task_.acknowledge();
    if (drawn) drawn = window_.checkConnection();
    if (drawn) drawn = drawer_->present();
  }
  inFrame_ = false;
  if (drawn && !sizeLimited_) {
    if (int max = drawer_->maxTargetSize(); max > 0) {
      sizeLimited_ = true;
      window_.limitSize(Size{max, max});
    }
  }
  if (!ops) {
    done_ = true;
  } else if (!drawn) {
    finish(drawn.error());
  }
  std::vector<std::function<void()>> calls = std::move(held_);
  held_.clear();
  for (auto& call : calls) call();
  return true;
}

}  // namespace ui::detail
