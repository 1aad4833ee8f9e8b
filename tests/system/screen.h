#pragma once
// Looking at a program's window from outside, through the harness's own X connection: find it,
// read its size and pixels, save what it shows as a PNG, and close it as a window manager would.
//
//   auto w = harness::waitForWindow(x->display(), p.pid(), std::chrono::seconds(10));
//   harness::Image shot = harness::capture(x->display(), *w);
//   harness::savePng(shot, harness::outputDir() / "white.png");
//   harness::sendDelete(x->display(), *w);
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/png.h"

namespace harness {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

inline constexpr Rgb white{255, 255, 255};

// Pixels in rows from the top, 8-bit RGB as the screen holds them.
struct Image {
  int w = 0, h = 0;
  std::vector<Rgb> pixels;
  // Outside the image (an empty capture of a window that has gone): black, which no test expects.
  Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0};
    return pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
  }
  // The four corner pixels: top left, top right, bottom left, bottom right.
  std::array<Rgb, 4> corners() const { return {at(0, 0), at(w - 1, 0), at(0, h - 1), at(w - 1, h - 1)}; }
};

// Every window on the screen, top-level windows first: a window manager puts each client
// inside a frame of its own, so clients are not always children of the root.
inline std::vector<Window> clientWindows(Display* d) {
  std::vector<Window> windows{DefaultRootWindow(d)};
  for (std::size_t i = 0; i < windows.size() && windows.size() < 100000; ++i) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, windows[i], &root, &parent, &children, &count) && children) {
      windows.insert(windows.end(), children, children + count);
      XFree(children);
    }
  }
  windows.erase(windows.begin());
  return windows;
}

// The viewable window of the program whose _NET_WM_PID is `pid`, once there is one.
inline std::optional<Window> waitForWindow(Display* d, pid_t pid, std::chrono::milliseconds timeout) {
  Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    std::vector<Window> children = clientWindows(d);
    std::size_t count = children.size();
    std::optional<Window> found;
    {
      for (std::size_t i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, rest = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &rest,
                               &data) == Success && data) {
          if (n == 1 && *reinterpret_cast<long*>(data) == pid) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) found = children[i];
          }
          XFree(data);
        }
      }
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

inline WindowSize clientSize(Display* d, Window w) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  return {a.width, a.height};
}

inline std::string title(Display* d, Window w) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(d, w, &name) && name) {
    text = name;
    XFree(name);
  }
  return text;
}

inline Image capture(Display* d, Window w) {
  WindowSize size = clientSize(d, w);
  Image img{size.w, size.h, {}};
  XImage* x = XGetImage(d, w, 0, 0, unsigned(size.w), unsigned(size.h), AllPlanes, ZPixmap);
  if (!x) return {};
  img.pixels.reserve(std::size_t(size.w) * std::size_t(size.h));
  for (int y = 0; y < size.h; ++y) {
    for (int xx = 0; xx < size.w; ++xx) {
      unsigned long p = XGetPixel(x, xx, y);  // a 24-bit TrueColor screen: 0xRRGGBB
      img.pixels.push_back({std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  }
  XDestroyImage(x);
  return img;
}

// Captures the window until `done(image)` holds or the time is up; the last capture either way.
template <class Done>
Image waitForImage(Display* d, Window w, Done done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  Image img;
  do {
    img = capture(d, w);
    if (done(img)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return img;
}

// Waits until the window's pixel at (x, y) has colour `c`; the last capture either way.
inline Image waitForPixel(Display* d, Window w, int x, int y, Rgb c, std::chrono::milliseconds timeout) {
  return waitForImage(d, w, [&](const Image& img) { return x < img.w && y < img.h && img.at(x, y) == c; },
                      timeout);
}

// The window manager's close request (what the title bar's close box sends).
inline void sendDelete(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
}

inline bool savePng(const Image& img, const std::filesystem::path& path) {
  static_assert(sizeof(Rgb) == 3, "pixels are packed RGB");
  return test_support::writePng(path, img.w, img.h, 3, reinterpret_cast<const std::uint8_t*>(img.pixels.data()));
}

}  // namespace harness
