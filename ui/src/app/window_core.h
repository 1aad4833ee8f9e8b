#pragma once
// The window's behaviour, the same on every platform. A back end reports what its window system
// tells it through the calls below, all on the UI thread, and carries out what the core asks of it
// through WindowRequests. The core decides everything in between: the stages and the events the
// window task receives, configuration and DPI, when a frame is due, the frame itself (rendezvous,
// drawing, presentation), the hand-off of input to the router, close and failure.
//
// A back end calls frameNow() whenever its message queue is empty (and may call it from its
// repaint handler): that is the only place frames are made.
//
// Calls that arrive while a frame is in progress (a window system may deliver messages from inside
// the calls that drawing makes) are held and carried out once the frame is done, in their order:
// the window task answers one frame at a time, and nothing may overtake it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/event_port.h"
#include "app/frame_drawer.h"
#include "app/frame_log.h"
#include "app/frame_pacing.h"
#include "app/window_requests.h"
#include "gpu/context.h"
#include "input/router.h"

namespace ui::detail {

// The toolkit's default window title.
inline constexpr std::string_view defaultTitle = "vurel";
// The default client area, in dp.
inline constexpr float defaultWidthDp = 800, defaultHeightDp = 600;

class WindowCore {
 public:
  WindowCore(EventPort& task, WindowRequests& window, FrameLog log);
  WindowCore(const WindowCore&) = delete;
  WindowCore& operator=(const WindowCore&) = delete;

  // The native window exists: its handle goes to the window task, and once that waits again the
  // window is sized at the DPI, titled and shown. `backends` make its GPU context at the first
  // frame, tried in order.
  void created(std::uintptr_t handle, std::optional<float> dpi, std::vector<gpu::Backend> backends);
  // The client area's size in pixels, as the window system reports it.
  void resized(Size client);
  // Shown, or not: minimised (iconic) or hidden.
  void visible(bool shown);
  // This window became the active one, or another did.
  void activated(bool active);
  // The window gained or lost the keyboard focus.
  void focused(bool focus);
  // The display's DPI changed. The window keeps its size in pixels; frames from now on carry the
  // new DPI's metric.
  void dpiChanged(std::optional<float> dpi);
  // The window system asks for the client area to be painted.
  void paintRequested();
  void pointer(const input::RawPointer& e);
  void key(const input::RawKey& e);
  // The user asked to close the window: it is destroyed.
  void closeRequested();
  // The native window was destroyed (by the window system or another program).
  void destroyed();
  // The window cannot go on: it could not be created, or its connection broke.
  void failed(Error err);

  // At an empty message queue: makes a frame if one may come and is asked for. True when it did.
  bool frameNow();
  // The destroy event has been handed over, or the window task has gone: the back end stops.
  bool done() const { return done_; }

 private:
  bool held(std::function<void()> call);
  void update();
  void setStage(Stage stage);
  void handOverTheHandle();
  void finish(std::optional<Error> err);
  bool send(Event e, EventPort::Until until = EventPort::Until::Taken);

  EventPort& task_;
  WindowRequests& window_;
  FrameLog log_;
  FramePacing pacing_;
  input::Router router_;
  std::optional<FrameDrawer> drawer_;

  float dpi_ = 96;
  Size client_;
  Size reported_;
  Stage stage_ = Stage::Paused;
  bool shown_ = false, focused_ = false, activated_ = false;
  input::Buttons buttons_ = input::Buttons::None;
  bool handleGone_ = false, done_ = false;
  bool inFrame_ = false;
  bool sizeLimited_ = false;
  std::vector<std::function<void()>> held_;
};

}  // namespace ui::detail
