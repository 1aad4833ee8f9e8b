#include "app/win32/win32_window.h"

#include <windows.h>
#include <windowsx.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_log.h"
#include "app/win32/input_map.h"
#include "app/win32/system_dpi.h"
#include "app/win32/window_class.h"
#include "app/window_core.h"
#include "app/window_requests.h"
#include "gpu/d3d11/d3d11_context.h"
#include "gpu/egl/egl_context.h"
#include "win32/system_message.h"

namespace ui::win32 {
namespace {

// Title bar, system menu, sizing border, minimise and maximise boxes; a taskbar button and a
// raised edge.
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD windowExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

Error failure(const char* call) { return Error{std::string(call) + " failed: " + systemMessage(GetLastError())}; }

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

HeldModifiers heldModifiers() {
  return HeldModifiers{.shift = held(VK_SHIFT),
                       .ctrl = held(VK_CONTROL),
                       .alt = held(VK_MENU),
                       .super = held(VK_LWIN) || held(VK_RWIN)};
}

// One run of the UI thread: what it owns is released when the run ends, the core with its GPU
// first, then the window. It only translates: messages become the core's calls, the core's
// requests become Win32 calls.
class Session final : public detail::WindowRequests {
 public:
  Session(detail::Handover& events, const std::atomic<bool>& stopping)
      : stopping_(stopping), core_(std::in_place, events, *this, detail::FrameLog::fromEnvironment()) {}

  ~Session() {
    core_.reset();
    if (window_) {
      // Nothing may reach this session from the window's last messages.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      if (dc_) ReleaseDC(window_, dc_);
      DestroyWindow(window_);
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void run() {
    if (!createWindow()) return;
    HWND hwnd = window_;
    gpu::egl::NativeWindow native{0, dc_, std::uintptr_t(hwnd), std::nullopt};
    announced_ = true;
    core_->created(std::uintptr_t(hwnd), systemDpi(),
                   std::vector<gpu::Backend>{[hwnd] { return gpu::d3d11::newContext(std::uintptr_t(hwnd)); },
                                             [native] { return gpu::egl::newContext(native); }});
    loop();
  }

  // detail::WindowRequests
  void show(Size client, std::string_view title) override {
    SetWindowTextW(window_, utf16(title).c_str());
    // The outer size whose client area has the requested size, at the position the system chose.
    RECT outer{0, 0, client.w, client.h};
    AdjustWindowRectEx(&outer, windowStyle, FALSE, windowExStyle);
    RECT placed{};
    GetWindowRect(window_, &placed);
    SetWindowLongPtrW(window_, GWL_STYLE, LONG_PTR(windowStyle));
    SetWindowPos(window_, nullptr, placed.left, placed.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
    ShowWindow(window_, SW_SHOWNORMAL);
    // What the window got, which a small screen may make less than what was asked.
    RECT got{};
    if (GetClientRect(window_, &got)) core_->resized(Size{got.right - got.left, got.bottom - got.top});
    // The core asked for this already at the first restored size, which came while the window
    // was still hidden; a hidden window cannot be brought to the foreground.
    activate();
  }

  void activate() override {
    SetForegroundWindow(window_);
    SetFocus(window_);
  }

  void takeFocus() override { SetFocus(window_); }

  void capture(bool on) override {
    if (on) {
      SetCapture(window_);
    } else if (GetCapture() == window_) {
      ReleaseCapture();
    }
  }

  void destroy() override { DestroyWindow(window_); }

  std::optional<Error> connectionError() const override { return std::nullopt; }

  static LRESULT CALLBACK handler(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!session) return DefWindowProcW(hwnd, message, wParam, lParam);
    return session->handle(hwnd, message, wParam, lParam);
  }

 private:
  bool createWindow() {
    const Result<WindowClass>& c = windowClass(&Session::handler);
    if (!c) {
      core_->failed(c.error());
      return false;
    }
    arrow_ = c->arrow;
    // Hidden, untitled and of the system's default size until the window task has its handle.
    HWND hwnd = CreateWindowExW(windowExStyle, c->name, L"", windowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, c->module, this);
    if (!hwnd) {
      core_->failed(failure("CreateWindowEx"));
      return false;
    }
    window_ = hwnd;
    dc_ = GetDC(hwnd);
    if (!dc_) {
      core_->failed(failure("GetDC"));
      return false;
    }
    return true;
  }

  void loop() {
    while (!stopping_ && !core_->done()) {
      MSG msg;
      while (!core_->done() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (core_->done() || stopping_) return;
      if (core_->frameNow()) continue;
      // Until anything arrives, posted or sent; stop() posts one.
      MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
  }

  LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages of the window's creation come before the core knows the window.
    if (!announced_) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
      case WM_CLOSE:
        core_->closeRequested();
        return 0;
      case WM_DESTROY:
        core_->destroyed();
        if (dc_) ReleaseDC(hwnd, dc_);
        dc_ = nullptr;
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
      case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) {
          core_->visible(false);
        } else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
          core_->resized(Size{LOWORD(lParam), HIWORD(lParam)});
          core_->visible(true);
        }
        return 0;
      case WM_NCACTIVATE:
        core_->activated(wParam != FALSE);
        break;
      case WM_PAINT:
        core_->paintRequested();
        break;  // the default handling validates the client area
      case WM_ERASEBKGND:
        return 1;
      case WM_DPICHANGED:
        // The window keeps its size in pixels; frames carry the new DPI.
        core_->dpiChanged(float(LOWORD(wParam)));
        return 0;
      case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
          SetCursor(arrow_);
          return TRUE;
        }
        break;
      case WM_GETMINMAXINFO:
        return 0;  // no limits of the window's own
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        core_->focused(message == WM_SETFOCUS);
        break;
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
        if (auto key = keyOf(message, wParam, heldModifiers())) core_->key(*key);
        // F10 would put the window into menu mode.
        if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && wParam == VK_F10) return 0;
        break;
      case WM_MOUSEWHEEL:
      case WM_MOUSEHWHEEL: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &at);
        pointer(message, wParam, at);
        break;
      }
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_CANCELMODE:
        pointer(message, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  void pointer(UINT message, WPARAM wParam, POINT at) {
    if (auto p = pointerOf(message, wParam, at, heldModifiers(), std::chrono::steady_clock::now())) core_->pointer(*p);
  }

  const std::atomic<bool>& stopping_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HCURSOR arrow_ = nullptr;
  bool announced_ = false;
  std::optional<detail::WindowCore> core_;
};

}  // namespace

void Win32Window::run(detail::Handover& events) {
  // The thread's message queue exists before stop() can be told where to post.
  MSG none;
  PeekMessageW(&none, nullptr, 0, 0, PM_NOREMOVE);
  thread_ = GetCurrentThreadId();
  Session session(events, stopping_);
  if (!stopping_) session.run();
}

void Win32Window::stop() {
  stopping_ = true;
  if (unsigned long thread = thread_) PostThreadMessageW(thread, WM_NULL, 0, 0);
}

}  // namespace ui::win32
