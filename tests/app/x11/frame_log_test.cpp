// The frame log, on for debugging.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/frame_log.h"

namespace {

using ui::detail::FrameKind;
using ui::detail::FrameLog;

TEST(FrameLog, WritesOneLinePerFrame) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(STDERR_FILENO);
  dup2(fds[1], STDERR_FILENO);
  FrameLog log(true);
  log.frame({800, 600}, FrameKind::Repaint);
  log.frame({640, 480}, FrameKind::Redraw);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(fds[1]);
  char text[128] = {};
  ssize_t n = read(fds[0], text, sizeof text - 1);
  close(fds[0]);
  ASSERT_GT(n, 0);
  EXPECT_STREQ(text, "frame 0 800x600 repaint\nframe 1 640x480 redraw\n");
}

// Standard error a pipe that nobody reads any more: the lines are lost, the process lives on.
TEST(FrameLogDeathTest, AClosedPipeDoesNotEndTheProcess) {
  EXPECT_EXIT(
      {
        int fds[2];
        if (pipe(fds) != 0) _exit(2);
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        FrameLog log(true);
        log.frame({800, 600}, FrameKind::Repaint);
        log.frame({800, 600}, FrameKind::Redraw);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
