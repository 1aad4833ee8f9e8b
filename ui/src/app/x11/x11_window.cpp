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
#include "app/frame_log.h"
#include "app/window_core.h"
#include "app/window_requests.h"
#include "app/x11/connection.h"
#include "app/x11/input_map.h"
#include "app/x11/driver_environment.h"
#include "app/x11/resources.h"
#include "app/x11/xlib.h"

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

// One run of the UI thread, over the connection that X11Window::run opened: what it owns is
// released when the run ends, the core with its GPU first, then the window; the connection goes
// after it. It only translates: X events become the core's calls, the core's requests become X
// requests.
class Session final : public detail::WindowRequests {
 public:
  // `connection`: the server's, or why there is none.
  Session(Result<Connection>& connection, detail::Handover& events, const std::atomic<bool>& stopping, int wakeFd)
      : stopping_(stopping), wakeFd_(wakeFd), conn_(connection),
        core_(std::in_place, events, *this, detail::FrameLog::fromEnvironment()) {}

  ~Session() {
    core_.reset();
    if (conn_ && window_ != noResource && !conn_->lost()) XDestroyWindow(d_, window_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void run() {
    if (!conn_) return core_->failed(conn_.error());
    d_ = conn_->display();
    atoms_.emplace(d_);
    root_ = DefaultRootWindow(d_);
    if (!createWindow()) return;
    gpu::egl::NativeWindow native{eglPlatformX11, d_, std::uintptr_t(window_), visualId_};
    // Making the window surface right after the context crashes inside the driver when the server
    // has gone meanwhile (its error path frees a drawable it never made), so the connection must
    // have just answered when the context is handed on.
    auto egl = [native, this]() -> Result<std::unique_ptr<gpu::Context>> {
      auto context = gpu::egl::newContext(native);
      if (context && !conn_->check()) return std::unexpected(conn_->lostError());
      return context;
    };
    core_->created(std::uintptr_t(window_), readDpi(), std::vector<gpu::Backend>{egl});
    loop();
  }

  // detail::WindowRequests. None is sent on a dead connection: Xlib complains on standard error
  // of every request made after it noticed.
  void show(Size client, std::string_view title) override {
    if (!alive()) return;
    std::string name(title);
    XStoreName(d_, window_, name.c_str());
    XChangeProperty(d_, window_, atoms_->netWmName, atoms_->utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()), int(name.size()));
    // Placed where the window manager puts new windows; resizable without limits but the GPU's.
    sizeHints_.flags |= PSize;
    sizeHints_.width = client.w;
    sizeHints_.height = client.h;
    XSetWMNormalHints(d_, window_, &sizeHints_);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(d_, window_, &hints);

    XResizeWindow(d_, window_, unsigned(client.w), unsigned(client.h));
    XMapWindow(d_, window_);
  }

  void limitSize(Size max) override {
    if (!alive()) return;
    sizeHints_.flags |= PMaxSize;
    sizeHints_.max_width = max.w;
    sizeHints_.max_height = max.h;
    XSetWMNormalHints(d_, window_, &sizeHints_);
  }

  // Through the window manager where there is one, else directly.
  void activate() override {
    if (!alive()) return;
    if (managerSupports(atoms_->netActiveWindow)) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = window_;
      e.xclient.message_type = atoms_->netActiveWindow;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 1;  // from an application
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(d_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    } else {
      takeFocus();
    }
  }

  void takeFocus() override {
    if (!alive()) return;
    // Refused while the window is not viewable; nothing depends on it succeeding.
    ErrorTrap trap(d_);
    XSetInputFocus(d_, window_, RevertToParent, CurrentTime);
    trap.sync();
  }

  // The server grabs the pointer for the window from a button press to the last release.
  void capture(bool) override {}

  void destroy() override {
    if (alive()) XDestroyWindow(d_, window_);
    window_ = noResource;
  }

  // The GPU driver talks to the server over our connection and crashes on a dead one: it only
  // gets a connection that has just answered.
  Result<void> checkConnection() override {
    if (conn_ && conn_->check()) return {};
    return std::unexpected(conn_ ? conn_->lostError() : conn_.error());
  }

  bool alive() const { return conn_ && !conn_->lost(); }

  std::optional<Error> connectionError() const override {
    if (!conn_ || !conn_->lost()) return std::nullopt;
    return conn_->lostError();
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
      if (int code = trap.sync(); code != 0 || conn_->lost()) {
        std::string why = conn_->lost() ? conn_->lostError().text : trap.text(code);
        window_ = noResource;
        core_->failed(Error{"XCreateWindow failed: " + why});
        return false;
      }
    }
    visualId_ = std::int32_t(XVisualIDFromVisual(visual));

    XSetWMProtocols(d_, window_, &atoms_->wmDeleteWindow, 1);
    XClassHint classHint{const_cast<char*>(program()), const_cast<char*>(program())};
    XSetClassHint(d_, window_, &classHint);
    long pid = long(getpid());
    XChangeProperty(d_, window_, atoms_->netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    // Hear of Xft.dpi changes.
    XSelectInput(d_, root_, PropertyChangeMask);
    // Held keys repeat as presses alone, without a release before each.
    XkbSetDetectableAutoRepeat(d_, True, nullptr);
    return true;
  }

  static const char* program() {
    const char* name = program_invocation_short_name;
    return name && *name ? name : detail::defaultTitle.data();
  }

  std::optional<float> readDpi() {
    auto text = readProperty(d_, root_, atoms_->resourceManager, XA_STRING);
    if (!text) return std::nullopt;
    return xftDpi(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  }

  void loop() {
    while (!stopping_ && !core_->done()) {
      while (!core_->done() && XPending(d_) > 0) {
        XEvent e;
        XNextEvent(d_, &e);
        handle(e);
      }
      if (core_->done() || stopping_) return;
      // A dead connection reads as an empty queue and a readable socket: stop here, not in poll.
      if (conn_->lost()) return core_->failed(conn_->lostError());
      if (core_->frameNow()) continue;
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
      if (e.type == PropertyNotify && e.xproperty.atom == atoms_->resourceManager) core_->dpiChanged(readDpi());
      return;
    }
    if (e.xany.window != window_) return;
    switch (e.type) {
      case Expose:
        if (e.xexpose.count == 0) core_->paintRequested();
        break;
      case ConfigureNotify: core_->resized(Size{e.xconfigure.width, e.xconfigure.height}); break;
      case MapNotify:
        mapped_ = true;
        core_->visible(shown());
        break;
      case UnmapNotify:
        mapped_ = false;
        core_->visible(shown());
        break;
      case PropertyNotify:
        if (e.xproperty.atom == atoms_->wmState) {
          iconic_ = readIconic();
          core_->visible(shown());
        }
        break;
      case FocusIn:
      case FocusOut: focus(e.xfocus); break;
      case ClientMessage:
        if (e.xclient.message_type == atoms_->wmProtocols &&
            Atom(e.xclient.data.l[0]) == atoms_->wmDeleteWindow) {
          core_->closeRequested();
        }
        break;
      case DestroyNotify:
        window_ = noResource;
        core_->destroyed();
        break;
      case KeyPress:
      case KeyRelease: {
        XKeyEvent key = e.xkey;
        KeySym sym = XLookupKeysym(&key, 0);
        core_->key(keyOf(key, sym));
        break;
      }
      default:
        if (auto pointer = pointerOf(e, std::chrono::steady_clock::now())) core_->pointer(*pointer);
        break;
    }
  }

  // Mapped and not iconified.
  bool shown() const { return mapped_ && !iconic_; }

  bool readIconic() {
    auto state = readProperty(d_, window_, atoms_->wmState, atoms_->wmState);
    if (!state || state->size() < sizeof(long)) return false;
    long value = 0;
    std::memcpy(&value, state->data(), sizeof value);
    return value == IconicState;
  }

  void focus(const XFocusChangeEvent& f) {
    // Focus moving inside the window, or following the pointer, is no change of the window's.
    if (f.detail == NotifyInferior || f.detail == NotifyPointer) return;
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab) return;
    // X11 has no activation apart from the focus: the window with the focus is the active one.
    bool in = f.type == FocusIn;
    core_->focused(in);
    core_->activated(in);
  }

  bool managerSupports(Atom feature) {
    auto list = readProperty(d_, root_, atoms_->netSupported, XA_ATOM);
    if (!list) return false;
    for (std::size_t i = 0; i + sizeof(long) <= list->size(); i += sizeof(long)) {
      long atom = 0;
      std::memcpy(&atom, list->data() + i, sizeof atom);
      if (Atom(atom) == feature) return true;
    }
    return false;
  }

  const std::atomic<bool>& stopping_;
  int wakeFd_;
  Result<Connection>& conn_;
  Display* d_ = nullptr;
  std::optional<Atoms> atoms_;
  ::Window root_ = noResource;
  ::Window window_ = noResource;
  std::int32_t visualId_ = 0;
  XSizeHints sizeHints_{};
  bool mapped_ = false, iconic_ = false;
  std::optional<detail::WindowCore> core_;
};

}  // namespace

void X11Window::run(detail::Handover& events) {
  prepareDriverEnvironment();
  Result<Connection> connection = Connection::open();
  Session session(connection, events, stopping_, wakeup_.fd());
  session.run();
}

void X11Window::stop() {
  stopping_ = true;
  wakeup_.notify();
}

}  // namespace ui::x11
