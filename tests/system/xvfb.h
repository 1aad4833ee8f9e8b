#pragma once
// A private X server for one test: Xvfb on a display number it picks itself, kept from resetting
// (-noreset) so that properties on its root window, Xft.dpi among them, outlive the clients.
//
//   auto x = harness::Xvfb::start();          // ASSERT_TRUE(x) ...
//   x->setDpi(120);                           // before the program under test starts
//   harness::Program p = ... x->name() ...    // see program.h
//   x->kill();                                // the server dies under its clients
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern char** environ;

namespace harness {

class Xvfb {
 public:
  // Starts the server (screen width x height x 24) and connects to it; null when it cannot.
  static std::unique_ptr<Xvfb> start(int width = 1920, int height = 1080) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
    std::string fd = std::to_string(pipeFds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp",
                          "-screen", "0", screen.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the display-number pipe is inherited; the server's chatter goes nowhere.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
      close(pipeFds[0]);
      return nullptr;
    }
    std::unique_ptr<Xvfb> x(new Xvfb(pid));
    // The server writes its display number and a newline once it accepts connections.
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{pipeFds[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char buffer[16];
      ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, std::size_t(n));
    }
    close(pipeFds[0]);
    if (number.find('\n') == std::string::npos) return nullptr;
    char name[32];
    std::snprintf(name, sizeof name, ":%d", std::atoi(number.c_str()));
    x->name_ = name;
    x->display_ = XOpenDisplay(x->name_.c_str());
    if (!x->display_) return nullptr;
    // A window of the program may go while the test looks at it (the program ended early): the
    // call then fails and the test says so, instead of Xlib's default handler ending the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return x;
  }

  ~Xvfb() {
    if (display_ && alive_) XCloseDisplay(display_);
    kill();
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // The DISPLAY value for clients, e.g. ":3".
  const std::string& name() const { return name_; }
  // The harness's own connection (not valid after kill()).
  Display* display() const { return display_; }
  Window root() const { return DefaultRootWindow(display_); }

  // Publishes Xft.dpi in the resource database, as a desktop session would.
  void setDpi(int dpi) {
    std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    Atom manager = XInternAtom(display_, "RESOURCE_MANAGER", False);
    XChangeProperty(display_, root(), manager, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()), int(resources.size()));
    XSync(display_, False);
  }

  // Ends the server at once, as a crash would; waits until it is gone.
  void kill() {
    if (!alive_) return;
    alive_ = false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

 private:
  explicit Xvfb(pid_t pid) : pid_(pid) {}

  pid_t pid_;
  bool alive_ = true;
  std::string name_;
  Display* display_ = nullptr;
};

}  // namespace harness
