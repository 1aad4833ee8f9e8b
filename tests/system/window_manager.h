#pragma once
// A real window manager (openbox) on a test's private server: it frames, minimises, restores
// and closes the program's window as a desktop would.
//
//   auto wm = harness::WindowManager::start(*x);   // ASSERT_TRUE(wm) ...
//   harness::wmCommand(*x, "xdotool windowminimize " + id);
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "system/xvfb.h"

extern char** environ;

namespace harness {

class WindowManager {
 public:
  // Starts openbox on `x` and waits until it manages the screen; null when it does not.
  static std::unique_ptr<WindowManager> start(const Xvfb& x) {
    std::string display = "DISPLAY=" + x.name();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.push_back(*e);
    }
    env.push_back(display.data());
    env.push_back(nullptr);
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "openbox", &actions, nullptr, const_cast<char**>(argv), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return nullptr;
    std::unique_ptr<WindowManager> wm(new WindowManager(pid));
    // It takes over the screen before it handles requests, and a map request that comes in
    // between is lost; so it counts as started once it has managed a window of our own (set its
    // WM_STATE).
    Display* d = x.display();
    Window probe = XCreateSimpleWindow(d, x.root(), 0, 0, 10, 10, 0, 0, 0);
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    bool managed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!managed && std::chrono::steady_clock::now() < deadline) {
      XMapWindow(d, probe);
      XSync(d, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Atom type = 0;
      int format = 0;
      unsigned long n = 0, rest = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, probe, wmState, 0, 2, False, wmState, &type, &format, &n, &rest, &data) ==
              Success && data) {
        XFree(data);
        managed = n >= 1;
      }
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return managed ? std::move(wm) : nullptr;
  }

  ~WindowManager() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  explicit WindowManager(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// Runs a command line (xdotool, wmctrl) against the server; true when it succeeded.
inline bool onDisplay(const Xvfb& x, const std::string& command) {
  std::string line = "DISPLAY=" + x.name() + " " + command + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

}  // namespace harness
