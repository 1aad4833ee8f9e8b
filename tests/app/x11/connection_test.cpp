// The X connection's guard: a crash that comes after the server has gone (the GPU driver's
// surface path does this) ends the process as the lost connection would, with one dated line
// and status 1; a crash while the connection lives is left to whoever handled it before.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/socket.h>

#include "app/x11/connection.h"
#include "system/xvfb.h"

namespace {

TEST(ConnectionDeathTest, ACrashAfterTheServerWentGivesTheLostConnectionsLine) {
  // The server is the parent's: one started in the child would outlive it and keep its pipe.
  GTEST_FLAG_SET(death_test_style, "fast");
  auto x = harness::Xvfb::start(64, 48);
  ASSERT_TRUE(x);
  ::setenv("DISPLAY", x->name().c_str(), 1);
  EXPECT_EXIT(
      {
        auto connection = ui::x11::Connection::open();
        if (!connection) std::_Exit(4);
        // The server goes away as far as this client can tell: its socket is shut.
        ::shutdown(ConnectionNumber(connection->display()), SHUT_RDWR);
        if (connection->check()) std::_Exit(5);
        std::raise(SIGSEGV);
        std::_Exit(6);
      },
      testing::ExitedWithCode(1),
      R"(^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} X connection to ":[0-9]+" lost: the server closed the connection
$)");
}

TEST(ConnectionDeathTest, ACrashWhileTheConnectionLivesGoesToTheHandlerThatWasThereBefore) {
  GTEST_FLAG_SET(death_test_style, "fast");
  auto x = harness::Xvfb::start(64, 48);
  ASSERT_TRUE(x);
  ::setenv("DISPLAY", x->name().c_str(), 1);
  EXPECT_EXIT(
      {
        std::signal(SIGSEGV, [](int) { std::_Exit(42); });
        auto connection = ui::x11::Connection::open();
        if (!connection) std::_Exit(4);
        std::raise(SIGSEGV);
        std::_Exit(6);
      },
      testing::ExitedWithCode(42), "");
}

}  // namespace
