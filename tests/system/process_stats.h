#pragma once
// What a running program costs, read from /proc and from its frame log.
#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "system/program.h"

namespace harness {

// The frames the program has drawn so far, from its frame log (VUREL_DEBUG_FRAMES=1).
inline int framesDrawn(const Program& p) {
  std::istringstream lines(p.stderrText());
  int n = 0;
  for (std::string line; std::getline(lines, line);) n += line.rfind("frame ", 0) == 0;
  return n;
}

// The count that the frame log's last line shows ("frame N WxH ..."), -1 before any frame.
inline long lastFrame(const Program& p) {
  std::istringstream lines(p.stderrText());
  long last = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("frame ", 0) == 0) last = std::stol(line.substr(6));
  }
  return last;
}

// User plus system CPU time of a process, in clock ticks.
inline long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// Resident memory of a process in KiB (VmRSS), 0 once it has gone.
inline long residentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace harness
