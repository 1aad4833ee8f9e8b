// The fatal log's output on POSIX systems.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ui/log.h"

namespace {

// Standard error is a pipe nobody reads any more: the write fails, and the status is still 1
// rather than death by SIGPIPE.
TEST(FatalDeathTest, AnUnwritableStandardErrorStillEndsWithStatus1) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    int fds[2];
    if (pipe(fds) != 0) _exit(3);
    close(fds[0]);
    dup2(fds[1], STDERR_FILENO);
    ui::fatal(ui::Error{"lost"});
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
