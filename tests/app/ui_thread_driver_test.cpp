// Starting the UI thread.
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "app/scripted_window.h"
#include "app/ui_thread_driver.h"

namespace {

// A back end whose run reports a test failure if it is ever called; in these tests no thread may
// start, so it must never run.
class NeverRun final : public ui::detail::NativeWindow {
 public:
  void run(ui::detail::Handover&) override { ADD_FAILURE() << "no UI thread was to run"; }
  void stop() override {}
};

// A thread factory that always throws a system_error with EAGAIN. The driver's error text takes
// that code's message from the generic category.
std::thread noThreadLeft(std::function<void()>) {
  throw std::system_error(EAGAIN, std::generic_category(), "thread");
}

// The failed start is kept as an error in a DestroyEvent. The first wait returns it, and the
// second wait returns it again.
TEST(UiThreadDriver, AThreadThatCannotStartEndsTheWindowWithAnErrorAtTheFirstWait) {
  ui::Window w(std::make_unique<ui::detail::UiThreadDriver>(std::make_unique<NeverRun>(), noThreadLeft));
  const ui::Error expected{"failed to start the window's UI thread: Resource temporarily unavailable"};
  for (int wait = 0; wait < 2; ++wait) {  // and again after it, as after every destroy event
    ui::Event e = w.nextEvent();
    auto* destroy = std::get_if<ui::DestroyEvent>(&e);
    ASSERT_NE(destroy, nullptr);
    EXPECT_EQ(destroy->err, expected);
  }
}

// loop passes that destroy event's error back unchanged as its result.
TEST(UiThreadDriver, TheProgramsLoopReturnsThatError) {
  ui::Window w(std::make_unique<ui::detail::UiThreadDriver>(std::make_unique<NeverRun>(), noThreadLeft));
  EXPECT_EQ(loop(w), (ui::Error{"failed to start the window's UI thread: Resource temporarily unavailable"}));
}

}  // namespace
