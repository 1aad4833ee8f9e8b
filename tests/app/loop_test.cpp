// The program's frame loop, driven by a scripted window.
#include <gtest/gtest.h>

#include "app/scripted_window.h"

namespace {

using test::Frame;
using test::ScriptRun;

// Events shared by the scripts below.
const ui::Event handle = ui::WindowHandleEvent{std::uintptr_t(0x400001)};
const ui::Event config = ui::ConfigEvent{ui::Size{800, 600}};
const ui::Event running = ui::StageEvent{ui::Stage::Running};

// The expected first label of a frame. `n` counts the frames submitted before it, so the first
// frame shows "Frame 0".
std::string greeting(std::int64_t n) { return "vurel gets an UI?\nFrame " + std::to_string(n); }

// Twelve steps hold four frames. The configs, stage changes and empty events between them leave
// the count alone, so frame n shows n.
TEST(Loop, TheNthFrameShowsCountNMinusOneWhateverComesBetween) {
  ScriptRun run(test::script(handle, config, running, Frame{}, config, Frame{}, ui::StageEvent{ui::Stage::Inactive},
                 ui::Event{std::monostate{}}, Frame{}, running, ui::ConfigEvent{ui::Size{10, 10}}, Frame{}));
  // The script runs out without a destroy; the driver then yields a DestroyEvent without an error,
  // and loop returns nullopt.
  EXPECT_EQ(run.result, std::nullopt);
  ASSERT_EQ(run.driver->submitted.size(), 4u);
  for (std::size_t n = 0; n < 4; ++n) {
    ASSERT_FALSE(run.driver->submitted[n].texts.empty()) << "frame " << n;
    EXPECT_EQ(run.driver->submitted[n].texts.front(), greeting(std::int64_t(n)));
  }
}

// Labels are recorded in list order: the greeting first, then the button's "Connect".
TEST(Loop, RecordsTheGreetingAndThenTheButton) {
  ScriptRun run(test::script(handle, Frame{}));
  ASSERT_EQ(run.driver->submitted.size(), 1u);
  EXPECT_EQ(run.driver->submitted[0].texts, (std::vector<std::string>{greeting(0), "Connect"}));
}

// Every submission carries the same OpList address, so loop records into one list for the whole
// run.
TEST(Loop, RecordsIntoOneListForItsWholeLife) {
  ScriptRun run(test::script(handle, Frame{}, Frame{}, Frame{}));
  ASSERT_EQ(run.driver->submitted.size(), 3u);
  for (const auto& s : run.driver->submitted) EXPECT_EQ(s.list, run.driver->submitted[0].list);
}

// The two frames are 800x600 and 500x300, and each frame's largest fill matches its own size.
TEST(Loop, EachFrameIsLaidOutAtItsOwnSize) {
  ScriptRun run(test::script(handle, Frame{{800, 600}}, Frame{{500, 300}}));
  ASSERT_EQ(run.driver->submitted.size(), 2u);
  // The button covers the whole of the constraints, which are the frame's size.
  EXPECT_EQ(run.driver->submitted[0].largestFill, (ui::RectF{{0, 0}, {800, 600}}));
  EXPECT_EQ(run.driver->submitted[1].largestFill, (ui::RectF{{0, 0}, {500, 300}}));
}

// Waits are the handle, the first frame and the destroy, which makes 3. The frame after the
// destroy is never asked for, so only one submission exists.
TEST(Loop, ADestroyEventWithAnErrorIsReturned) {
  ScriptRun run(test::script(handle, Frame{}, ui::DestroyEvent{ui::Error{"XCreateWindow failed: BadAlloc"}}, Frame{}));
  EXPECT_EQ(run.result, ui::Error{"XCreateWindow failed: BadAlloc"});
  EXPECT_EQ(run.driver->submitted.size(), 1u);
  EXPECT_EQ(run.driver->waits, 3);  // nothing is waited for after the destroy event
}

// A destroy as the very first event makes loop return its error after one wait, without submitting
// anything.
TEST(Loop, AWindowThatCouldNotBeCreatedEndsItBeforeAnyFrame) {
  ScriptRun run(test::script(ui::DestroyEvent{ui::Error{"XOpenDisplay failed: DISPLAY is not set"}}));
  EXPECT_EQ(run.result, ui::Error{"XOpenDisplay failed: DISPLAY is not set"});
  EXPECT_TRUE(run.driver->submitted.empty());
  EXPECT_EQ(run.driver->waits, 1);
}

// A handle event with no handle, followed by a destroy without an error, ends the run with no
// error and no frame.
TEST(Loop, ClosedBeforeAnyFrameReturnsNoError) {
  ScriptRun run(test::script(handle, config, running, ui::WindowHandleEvent{}, ui::DestroyEvent{}));
  EXPECT_EQ(run.result, std::nullopt);
  EXPECT_TRUE(run.driver->submitted.empty());
}

// With failDrawing set, submit still records the list and then stores the error. The next
// nextEvent returns a DestroyEvent with it and clears the rest of the script, giving 2 submissions
// and 4 waits.
TEST(Loop, AFailedFrameShowsOneEventLate) {
  // The failing frame's submission returns, and the very next wait yields the destroy event.
  ScriptRun run(test::script(handle, Frame{}, Frame{.failDrawing = true}, Frame{}, Frame{}));
  EXPECT_EQ(run.result, ui::Error{"eglSwapBuffers failed (300d)"});
  EXPECT_EQ(run.driver->submitted.size(), 2u);
  EXPECT_EQ(run.driver->waits, 4);  // handle, frame, failing frame, destroy
}

}  // namespace
