#include "app/x11/x11_window.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "gpu/egl/egl_context.h"
#include "app/frame_drawer.h"
#include "app/frame_log.h"
#include "app/frame_pacing.h"
#include "app/x11/connection.h"
#include "app/x11/input_map.h"
#include "app/x11/driver_environment.h"
#include "app/x11/resources.h"
#include "app/x11/xlib.h"
#include "input/router.h"
#include "ui/unit.h"

#include <X11/XKBlib.h>

namespace ui::x11 {
namespace {

// EGL_PLATFORM_X11_KHR, spelled out so that no EGL header needs X11's.
constexpr std::uint32_t eglPlatformX11 = 0x31D5;

struct Atoms {
  Atom wmProtocols, wmDeleteWindow, wmState, netWmName, netWmPid, netActiveWindow, netSupported,
      utf8String, resourceManager;

  explicit Atoms(Display* d)
      : wmProtocols(XInternAtom(d, "WM_PROTOCOLS", False)),
        wmDeleteWindow(XInternAtom(d, "WM_DELETE_WINDOW", False)),
        wmState(XInternAtom(d, "WM_STATE", False)),
        netWmName(XInternAtom(d, "_NET_WM_NAME", False)),
        netWmPid(XInternAtom(d, "_NET_WM_PID", False)),
        netActiveWindow(XInternAtom(d, "_NET_ACTIVE_WINDOW", False)),
        netSupported(XInternAtom(d, "_NET_SUPPORTED", False)),
        utf8String(XInternAtom(d, "UTF8_STRING", False)),
        resourceManager(XInternAtom(d, "RESOURCE_MANAGER", False)) {}
};

// A property's raw bytes, or nothing when the window does not have it.
std::optional<std::vector<unsigned char>> readProperty(Display* d, ::Window w, Atom property, Atom type) {
  Atom actualType = noResource;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1 << 24, False, type, &actualType, &format, &count,
                         &remaining, &data) != Success ||
      actualType == noResource) {
    if (data) XFree(data);
    return std::nullopt;
  }
  std::size_t bytes = count * (format == 32 ? sizeof(long) : std::size_t(format / 8));
  std::vector<unsigned char> value(data, data + bytes);
  XFree(data);
  return value;
}

// One run of the UI thread: everything it owns lives here, on its stack, and is released in
// reverse order when the run ends (GPU first, then the window, then the connection).
class Session {
 public:
  Session(Connection& connection, detail::Handover& events, const std::atomic<bool>& stopping, int wakeFd)
      : conn_(connection), d_(connection.display()), events_(events), stopping_(stopping), wakeFd_(wakeFd),
        atoms_(d_), root_(DefaultRootWindow(d_)), log_(detail::FrameLog::fromEnvironment()) {}

  ~Session() {
    drawer_.reset();
    if (window_ != noResource && !conn_.lost()) XDestroyWindow(d_, window_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void run() {
    if (!createWindow()) return;
    if (!events_.send(WindowHandleEvent{std::uintptr_t(window_)}, detail::Handover::Until::NextWait)) return;
    show();
    loop();
  }

 private:
  bool createWindow() {
    XSetWindowAttributes a{};
    // No background: the server never paints the client area, only frames do. Forget gravity: a
    // resize exposes the whole window, so it is repainted in full.
    a.background_pixmap = noResource;
    a.bit_gravity = ForgetGravity;
    a.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask | KeyPressMask |
                   KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   EnterWindowMask | LeaveWindowMask;
    Visual* visual = DefaultVisual(d_, DefaultScreen(d_));
    {
      ErrorTrap trap(d_);
      window_ = XCreateWindow(d_, root_, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, visual,
                              CWBackPixmap | CWBitGravity | CWEventMask, &a);
      if (int code = trap.sync(); code != 0 || conn_.lost()) {
        std::string why = conn_.lost() ? conn_.lostError().text : trap.text(code);
        window_ = noResource;
        fail(Error{"XCreateWindow failed: " + why});
        return false;
      }
    }
    visualId_ = std::int32_t(XVisualIDFromVisual(visual));

    XSetWMProtocols(d_, window_, &atoms_.wmDeleteWindow, 1);
    XClassHint classHint{const_cast<char*>(program()), const_cast<char*>(program())};
    XSetClassHint(d_, window_, &classHint);
    long pid = long(getpid());
    XChangeProperty(d_, window_, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    // Hear of Xft.dpi changes, so each frame's metric is the current one.
    XSelectInput(d_, root_, PropertyChangeMask);
    // Held keys repeat as presses alone, without a release before each.
    XkbSetDetectableAutoRepeat(d_, True, nullptr);
    dpi_ = readDpi();
    return true;
  }

  static const char* program() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : defaultTitle;
  }

  float readDpi() {
    auto text = readProperty(d_, root_, atoms_.resourceManager, XA_STRING);
    if (!text) return displayDpi({});
    return displayDpi(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  }

  void show() {
    Metric metric = metricForDpi(dpi_);
    unsigned w = unsigned(std::max(1, metric.dp(defaultWidthDp)));
    unsigned h = unsigned(std::max(1, metric.dp(defaultHeightDp)));

    XStoreName(d_, window_, defaultTitle);
    XChangeProperty(d_, window_, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(defaultTitle), int(std::strlen(defaultTitle)));
    // Placed where the window manager puts new windows; resizable without limits.
    XSizeHints size{};
    size.flags = PSize;
    size.width = int(w);
    size.height = int(h);
    XSetWMNormalHints(d_, window_, &size);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(d_, window_, &hints);

    XResizeWindow(d_, window_, w, h);
    XMapWindow(d_, window_);
  }

  void loop() {
    while (!stopping_ && !done_) {
      while (!done_ && XPending(d_) > 0) {
        XEvent e;
        XNextEvent(d_, &e);
        handle(e);
      }
      if (done_ || stopping_) return;
      if (conn_.lost()) return fail(conn_.lostError());
      if (auto kind = pacing_.frameNow(reported_, stage_)) {
        frame(*kind);
        continue;
      }
      pollfd fds[] = {{ConnectionNumber(d_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      poll(fds, wakeFd_ >= 0 ? 2 : 1, -1);
    }
  }

  void handle(const XEvent& e) {
    // A changed keyboard mapping reaches every client; without the refresh, key lookups would
    // go on reading the old layout.
    if (e.type == MappingNotify) {
      XMappingEvent mapping = e.xmapping;
      XRefreshKeyboardMapping(&mapping);
      return;
    }
    if (e.xany.window == root_) {
      if (e.type == PropertyNotify && e.xproperty.atom == atoms_.resourceManager) dpi_ = readDpi();
      return;
    }
    if (e.xany.window != window_) return;
    switch (e.type) {
      case Expose:
        if (e.xexpose.count == 0) pacing_.repaintRequested();
        break;
      case ConfigureNotify:
        client_ = Size{e.xconfigure.width, e.xconfigure.height};
        update();
        break;
      case MapNotify:
        mapped_ = true;
        update();
        if (!activated_) activate();
        break;
      case UnmapNotify:
        mapped_ = false;
        update();
        break;
      case PropertyNotify:
        if (e.xproperty.atom == atoms_.wmState) {
          iconic_ = readIconic();
          update();
        }
        break;
      case FocusIn:
      case FocusOut: focus(e.xfocus); break;
      case ClientMessage:
        if (e.xclient.message_type == atoms_.wmProtocols &&
            Atom(e.xclient.data.l[0]) == atoms_.wmDeleteWindow) {
          close(true);
        }
        break;
      case DestroyNotify: close(false); break;
      case KeyPress:
      case KeyRelease: {
        XKeyEvent key = e.xkey;
        KeySym sym = XLookupKeysym(&key, 0);
        if (router_.dispatch(keyOf(key, sym))) pacing_.redrawDue();
        break;
      }
      default:
        if (e.type == ButtonPress && !focused_) takeFocus();
        if (auto pointer = pointerOf(e, std::chrono::steady_clock::now())) {
          if (router_.dispatch(*pointer)) pacing_.redrawDue();
        }
        break;
    }
  }

  bool readIconic() {
    auto state = readProperty(d_, window_, atoms_.wmState, atoms_.wmState);
    if (!state || state->size() < sizeof(long)) return false;
    long value = 0;
    std::memcpy(&value, state->data(), sizeof value);
    return value == IconicState;
  }

  // Configuration and stage as the window task sees them: a window that is unmapped or iconified
  // has an empty client area and is paused; showing it again makes it running.
  void update() {
    bool visible = mapped_ && !iconic_;
    Size size = visible ? client_ : Size{};
    if (size != reported_) {
      reported_ = size;
      if (!events_.send(ConfigEvent{size})) return stop();
    }
    if (!visible) {
      setStage(Stage::Paused);
    } else if (stage_ == Stage::Paused) {
      setStage(Stage::Running);
    }
  }

  void setStage(Stage stage) {
    if (stage == stage_) return;
    stage_ = stage;
    if (stage == Stage::Paused && drawer_) drawer_->dropRenderer();
    if (!events_.send(StageEvent{stage}, detail::Handover::Until::NextWait)) stop();
  }

  void focus(const XFocusChangeEvent& f) {
    // Focus moving inside the window, or following the pointer, is no change of the window's.
    if (f.detail == NotifyInferior || f.detail == NotifyPointer) return;
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab) return;
    bool in = f.type == FocusIn;
    if (in == focused_) return;
    focused_ = in;
    if (router_.dispatch(input::RawFocus{in})) pacing_.redrawDue();
    if (stage_ != Stage::Paused) setStage(in ? Stage::Running : Stage::Inactive);
  }

  // The new window becomes the active one with the keyboard focus: through the window manager
  // where there is one, else directly.
  void activate() {
    activated_ = true;
    if (managerSupports(atoms_.netActiveWindow)) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = window_;
      e.xclient.message_type = atoms_.netActiveWindow;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 1;  // from an application
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(d_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    } else {
      takeFocus();
    }
  }

  void takeFocus() {
    // Refused while the window is not viewable; nothing depends on it succeeding.
    ErrorTrap trap(d_);
    XSetInputFocus(d_, window_, RevertToParent, CurrentTime);
    trap.sync();
  }

  bool managerSupports(Atom feature) {
    auto list = readProperty(d_, root_, atoms_.netSupported, XA_ATOM);
    if (!list) return false;
    for (std::size_t i = 0; i + sizeof(long) <= list->size(); i += sizeof(long)) {
      long atom = 0;
      std::memcpy(&atom, list->data() + i, sizeof atom);
      if (Atom(atom) == feature) return true;
    }
    return false;
  }

  void frame(detail::FrameKind kind) {
    if (!drawer_) {
      gpu::egl::NativeWindow native{eglPlatformX11, d_, std::uintptr_t(window_), visualId_};
      // Making the window surface right after crashes inside the driver when the server has
      // gone meanwhile (its error path frees a drawable it never made), so the connection must
      // have just answered when the context is handed on.
      drawer_.emplace(std::vector<gpu::Backend>{[native, this]() -> Result<std::unique_ptr<gpu::Context>> {
        auto context = gpu::egl::newContext(native);
        if (context && !conn_.check()) return std::unexpected(conn_.lostError());
        return context;
      }});
    }
    Size size = reported_;
    FrameEvent e{.now = std::chrono::steady_clock::now(),
                 .metric = metricForDpi(dpi_),
                 .size = size,
                 .insets = {},
                 .queue = &router_,
                 .sink = nullptr};
    log_.frame(size, kind);
    OpList* ops = events_.sendFrame(e);
    if (!ops) return stop();
    // The GPU driver talks to the server over our connection and crashes on a dead one: it only
    // gets a connection that has just answered.
    if (!conn_.check()) {
      events_.acknowledge();
      return fail(conn_.lostError());
    }
    Result<void> drawn = drawer_->draw(*ops, size, kind);
    if (!drawn) {
      events_.acknowledge();
      return fail(drawn.error());
    }
    if (router_.frame(*ops)) pacing_.redrawDue();
    events_.acknowledge();
    if (!conn_.check()) return fail(conn_.lostError());
    if (Result<void> shown = drawer_->present(); !shown) fail(shown.error());
  }

  // The window closed through the window manager (or destroyed by another client): the handle
  // goes, then the destroy event without an error.
  void close(bool destroyWindow) {
    if (done_) return;
    if (drawer_) drawer_->release();
    if (!events_.send(WindowHandleEvent{}, detail::Handover::Until::NextWait)) return stop();
    if (destroyWindow) XDestroyWindow(d_, window_);
    window_ = noResource;
    done_ = true;
    events_.send(DestroyEvent{});
  }

  // The window ends with an error. A dead connection is the cause of whatever failed after it.
  void fail(Error err) {
    if (done_) return;
    done_ = true;
    if (drawer_) drawer_->release();
    if (conn_.lost()) err = conn_.lostError();
    events_.send(DestroyEvent{std::move(err)});
  }

  void stop() { done_ = true; }

  Connection& conn_;
  Display* d_;
  detail::Handover& events_;
  const std::atomic<bool>& stopping_;
  int wakeFd_;
  Atoms atoms_;
  ::Window root_;
  ::Window window_ = noResource;
  std::int32_t visualId_ = 0;
  float dpi_ = 96;

  Size client_;
  Size reported_;
  Stage stage_ = Stage::Paused;
  bool mapped_ = false, iconic_ = false, focused_ = false, activated_ = false, done_ = false;

  detail::FramePacing pacing_;
  detail::FrameLog log_;
  input::Router router_;
  std::optional<detail::FrameDrawer> drawer_;
};

}  // namespace

void X11Window::run(detail::Handover& events) {
  prepareDriverEnvironment();
  Result<Connection> connection = Connection::open();
  if (!connection) {
    events.send(DestroyEvent{connection.error()});
    return;
  }
  Session session(*connection, events, stopping_, wakeup_.fd());
  session.run();
}

void X11Window::stop() {
  stopping_ = true;
  wakeup_.notify();
}

}  // namespace ui::x11
