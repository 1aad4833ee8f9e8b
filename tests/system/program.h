#pragma once
// The program under test, run as a person would run it: its own process, with DISPLAY (and any
// other variables) set for it and its standard error captured in a file.
//
//   harness::Program p = harness::Program::start(harness::vurelPath(), {{"DISPLAY", x->name()}});
//   auto status = p.waitExit(std::chrono::seconds(10));   // exit code, or nothing on timeout
//   p.stderrText();                                        // everything written to fd 2 so far
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace harness {

inline std::string vurelPath() { return std::string(VUREL_BINARY_DIR) + "/vurel"; }

// A fresh directory for a test's files (screenshots, captured output), under the build tree.
inline std::filesystem::path outputDir() {
  std::filesystem::path dir = std::filesystem::path(VUREL_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(dir);
  return dir;
}

class Program {
 public:
  enum class Stderr { Captured, Closed };

  // `env` is added to (or replaces entries of) this process's environment; an empty value
  // removes the variable. With Stderr::Closed the program starts without file descriptor 2.
  static Program start(const std::string& path, const std::map<std::string, std::string>& env,
                       Stderr err = Stderr::Captured) {
    return start(std::vector<std::string>{path}, env, err);
  }

  // The same for a command line: `argv[0]` is looked up in PATH, so the program can be started
  // through a launcher (e.g. {"prlimit", "--nproc=3", vurelPath()}).
  static Program start(std::vector<std::string> argv, const std::map<std::string, std::string>& env,
                       Stderr err = Stderr::Captured) {
    Program p;
    static int serial = 0;
    p.stderrPath_ = outputDir() / ("stderr-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".txt");
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string key = entry.substr(0, entry.find('='));
      if (!env.contains(key)) vars.push_back(entry);
    }
    for (const auto& [key, value] : env) {
      if (!value.empty()) vars.push_back(key + "=" + value);
    }
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (err == Stderr::Captured) {
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, p.stderrPath_.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
      posix_spawn_file_actions_addclose(&actions, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&p.pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) p.pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    return p;
  }

  Program(Program&& o) noexcept
      : pid_(std::exchange(o.pid_, -1)), status_(o.status_), stderrPath_(std::exchange(o.stderrPath_, {})) {}
  Program& operator=(Program&&) = delete;
  // Ends the program if it still runs; its captured output goes with it (tests print it on failure).
  ~Program() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!stderrPath_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(stderrPath_, ignored);
    }
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The exit code once the program has ended within `timeout`; -signal when a signal ended it.
  std::optional<int> waitExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!status_ && pid_ > 0) {
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

  std::string stderrText() const {
    std::ifstream in(stderrPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Waits until standard error holds `needle`; false on timeout or when the program has ended.
  bool waitForStderr(const std::string& needle, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (stderrText().find(needle) != std::string::npos) return true;
      if (waitExit(std::chrono::milliseconds(0))) return stderrText().find(needle) != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  Program() = default;
  bool running() { return pid_ > 0 && !waitExit(std::chrono::milliseconds(0)); }

  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path stderrPath_;
};

}  // namespace harness
