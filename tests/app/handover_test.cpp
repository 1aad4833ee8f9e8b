// The rendezvous between the UI thread and the window task.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/handover.h"
#include "app/native_window.h"
#include "app/ui_thread_driver.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using ui::detail::Handover;

// What happened, in order, on either thread.
class Log {
 public:
  // Appends under the mutex, so entries from both threads land in the order each took the lock,
  // and that order is what the tests compare.
  void add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  // Returns a copy taken under the lock, so the caller reads a consistent snapshot even if the
  // other thread is still adding.
  std::vector<std::string> entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Each send hands over exactly one event, so three configs of widths 1, 2 and 3 are received
// singly and in that order. The destroy that follows ends the receiving loop.
TEST(Handover, EventsArriveOneAtATimeInOrder) {
  Handover h;
  std::thread ui([&] {
    for (int w : {1, 2, 3}) h.send(ui::ConfigEvent{ui::Size{w, w}});
    h.send(ui::DestroyEvent{});
  });
  std::vector<int> widths;
  for (;;) {
    ui::Event e = h.receive();
    if (std::holds_alternative<ui::DestroyEvent>(e)) break;
    widths.push_back(std::get<ui::ConfigEvent>(e).size.w);
  }
  ui.join();
  EXPECT_EQ(widths, (std::vector<int>{1, 2, 3}));
}

// A send with Until::NextWait returns only once the receiving side calls receive again. So "ui
// goes on" must follow "waits again", even with a 50 ms pause between the first receive and the
// second.
TEST(Handover, AfterAHandleEventTheUiThreadWaitsUntilTheWindowTaskWaitsAgain) {
  Handover h;
  Log log;
  std::thread ui([&] {
    h.send(ui::WindowHandleEvent{1}, Handover::Until::NextWait);
    log.add("ui goes on");
    h.send(ui::DestroyEvent{});
  });
  h.receive();
  log.add("taken");
  std::this_thread::sleep_for(50ms);  // the UI thread must not go on meanwhile
  log.add("waits again");
  h.receive();
  ui.join();
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"taken", "waits again", "ui goes on"}));
}

// The 200 rounds give the race many chances: the second receive can begin before the UI thread has
// woken from its NextWait send.
TEST(Handover, AWaitThatComesBackQuicklyStillReleasesTheUiThread) {
  // The window task may be back in its wait before the UI thread has woken from the hand-over.
  for (int round = 0; round < 200; ++round) {
    Handover h;
    std::thread ui([&] {
      h.send(ui::WindowHandleEvent{1}, Handover::Until::NextWait);
      h.send(ui::DestroyEvent{});
    });
    h.receive();
    // The destroy is sent only after the NextWait send returns, so if that send stayed blocked
    // this receive would never return.
    EXPECT_TRUE(std::holds_alternative<ui::DestroyEvent>(h.receive()));
    ui.join();
  }
}

// sendFrame hands the UI thread the list the window task passes to frame->frame. That call returns
// only after acknowledge, even though the UI thread sleeps 50 ms first.
TEST(Handover, SubmitReturnsOnlyOnAcknowledgementAndTheUiThreadSeesTheList) {
  Handover h;
  Log log;
  ui::OpList ops;
  const ui::OpList* seen = nullptr;
  std::thread ui([&] {
    ui::OpList* list = h.sendFrame(ui::FrameEvent{});
    seen = list;
    log.add("drawn");
    std::this_thread::sleep_for(50ms);
    log.add("acknowledged");
    h.acknowledge();
    h.send(ui::DestroyEvent{});
  });
  ui::Event e = h.receive();
  auto* frame = std::get_if<ui::FrameEvent>(&e);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->sink, nullptr);
  // Blocks until the UI thread calls acknowledge; the log places "submit returned" after
  // "acknowledged".
  frame->frame(ops);
  log.add("submit returned");
  h.receive();
  ui.join();
  // The UI thread saw the address of `ops` itself, not another list.
  EXPECT_EQ(seen, &ops);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"drawn", "acknowledged", "submit returned"}));
}

// One destroy is sent, yet three receives each yield it again with the same error, so the window
// task can wait any number of times after the end.
TEST(Handover, AfterTheDestroyEventWaitsYieldItAgainAtOnce) {
  Handover h;
  std::thread ui([&] { h.send(ui::DestroyEvent{ui::Error{"gone"}}); });
  for (int i = 0; i < 3; ++i) {
    ui::Event e = h.receive();
    ASSERT_TRUE(std::holds_alternative<ui::DestroyEvent>(e));
    EXPECT_EQ(std::get<ui::DestroyEvent>(e).err, ui::Error{"gone"});
  }
  ui.join();
}

// close releases a send that is blocked waiting for a receiver, and that send returns false. After
// close, send keeps returning false and sendFrame returns nullptr.
TEST(Handover, ClosingReleasesAWaitingUiThread) {
  Handover h;
  bool sent = true;
  std::thread ui([&] { sent = h.send(ui::ConfigEvent{}); });
  // Gives the UI thread time to be blocked inside send before close is called.
  std::this_thread::sleep_for(20ms);
  h.close();
  ui.join();
  EXPECT_FALSE(sent);
  EXPECT_FALSE(h.send(ui::ConfigEvent{}));
  EXPECT_EQ(h.sendFrame(ui::FrameEvent{}), nullptr);
}

// A back end that hands over events until it is stopped, as a live window would.
class EndlessWindow final : public ui::detail::NativeWindow {
 public:
  // Keeps sending until send returns false; each NextWait send blocks until the window task waits
  // again, so only a closed handover ends this loop.
  void run(Handover& events) override {
    while (events.send(ui::StageEvent{ui::Stage::Running}, Handover::Until::NextWait)) {
    }
  }
  // Does nothing, so the UI thread can end only through the handover refusing its sends.
  void stop() override {}
};

// Destroying the window must end a UI thread that is blocked in a NextWait send, and the scope's
// end must return.
TEST(UiThreadDriver, ReleasingTheWindowStopsItsUiThread) {
  {
    ui::Window w(std::make_unique<ui::detail::UiThreadDriver>(std::make_unique<EndlessWindow>()));
    EXPECT_TRUE(std::holds_alternative<ui::StageEvent>(w.nextEvent()));
  }  // must not hang: the UI thread is waiting for the window task's next wait
  SUCCEED();
}

// A back end that ends without a destroy event.
class VanishingWindow final : public ui::detail::NativeWindow {
 public:
  // Returns at once without sending anything, not even a destroy event.
  void run(Handover&) override {}
  void stop() override {}
};

// The driver turns a run that returns without a destroy event into a DestroyEvent that carries an
// error.
TEST(UiThreadDriver, AUiThreadThatEndsSilentlyStillEndsTheWindow) {
  ui::Window w(std::make_unique<ui::detail::UiThreadDriver>(std::make_unique<VanishingWindow>()));
  ui::Event e = w.nextEvent();
  ASSERT_TRUE(std::holds_alternative<ui::DestroyEvent>(e));
  EXPECT_TRUE(std::get<ui::DestroyEvent>(e).err.has_value());
}

}  // namespace
