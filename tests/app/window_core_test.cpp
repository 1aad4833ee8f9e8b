// The window core over a scripted back end: what the window task receives, what the native window
// is asked to do, and what the GPU does, for each thing that happens to the window.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <limits>
#include <string>

#include "app/dpi.h"
#include "app/scripted_back_end.h"

namespace {

using test::Log;
using test::ScriptedBackEnd;
using ui::input::Key;
using ui::input::Modifiers;
using ui::input::PointerKind;

// The state a table row starts from before its own steps run.
enum class From { Nothing, Running, Inactive, Minimised };

// Opens the window and draws its first frame, then deactivates or hides it as asked. take()
// empties the log, so a row sees only what its own steps produce; From::Nothing leaves the core
// untouched.
void reach(ScriptedBackEnd& b, From from) {
  if (from == From::Nothing) return;
  b.openAndDraw();
  if (from == From::Inactive) b.core.activated(false);
  if (from == From::Minimised) b.core.visible(false);
  b.take();
}

// One table row: the starting state, what happens to the window, and the whole log expected from
// it.
struct Row {
  const char* name;
  From from;
  std::function<void(ScriptedBackEnd&)> happens;
  Log receives;  // everything that comes out, in order
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

class WhatHappensToTheWindow : public testing::TestWithParam<Row> {};

// Each row gets a fresh back end, reaches its state, runs its steps and compares everything logged
// since then.
TEST_P(WhatHappensToTheWindow, GivesTheseEventsRequestsAndFrames) {
  ScriptedBackEnd b;
  reach(b, GetParam().from);
  GetParam().happens(b);
  EXPECT_EQ(b.take(), GetParam().receives);
}

// The connection error shared by several rows, for checking that its text is the one reported.
const ui::Error lost{"X connection to \":9\" lost: Broken pipe"};

INSTANTIATE_TEST_SUITE_P(
    WindowCore, WhatHappensToTheWindow,
    testing::Values(
        // Opening: the handle first; the window is shown only once the task waits again; running
        // with the first size reported while shown; the first frame makes the context and fits it.
        Row{"opened", From::Nothing,
            [](ScriptedBackEnd& b) {
              // At 96 DPI the show request asks for 800x600; the handle is logged first, before
              // the show.
              b.core.created(0x400001, 96, {b.gpu.backend()});
              b.core.resized({1, 1});  // before it shows, sizes go unreported
              // After this report and visible(true), the log holds "config 800x600" right after
              // the show, then "running" once the window is activated.
              b.core.resized({800, 600});
              b.core.visible(true);
              b.core.focused(true);
              b.core.activated(true);
              b.core.paintRequested();
              // The first frame creates the GPU context, fits it to the size, makes a renderer and
              // draws. The task is acknowledged before present.
              b.core.frameNow();
            },
            {"handle", "show 800x600 \"vurel\"", "config 800x600", "running", "activate", "frame 800x600 @1",
             "new context", "fit 800x600", "new renderer", "draw 800x600", "acknowledged", "present"}},
        Row{"openedAt120Dpi", From::Nothing, [](ScriptedBackEnd& b) { b.core.created(1, 120, {}); },
            {"handle", "show 1000x750 \"vurel\""}},
        Row{"cannotBeCreated", From::Nothing,
            [](ScriptedBackEnd& b) { b.core.failed(ui::Error{"XCreateWindow failed: BadAlloc"}); },
            {"destroyed: XCreateWindow failed: BadAlloc"}},
        Row{"resized", From::Running,
            [](ScriptedBackEnd& b) {
              // The new size gives a config event, and the next frame fits the context to it. No
              // new renderer is made, because the one from the first frame remains.
              b.core.resized({500, 400});
              b.core.paintRequested();
              b.core.frameNow();
            },
            {"config 500x400", "frame 500x400 @1", "fit 500x400", "draw 500x400", "acknowledged", "present"}},
        Row{"resizedWhileInactiveStaysInactive", From::Inactive, [](ScriptedBackEnd& b) { b.core.resized({500, 400}); },
            {"config 500x400"}},
        Row{"sameSizeReportedAgain", From::Running, [](ScriptedBackEnd& b) { b.core.resized({800, 600}); }, {}},
        // Minimised: deactivated first, then an empty client area and paused; the renderer goes,
        // the context stays.
        Row{"minimised", From::Running,
            [](ScriptedBackEnd& b) {
              // Deactivation gives "inactive". Hiding then reports an empty client area, releases
              // the renderer and pauses, while the context stays.
              b.core.activated(false);
              b.core.visible(false);
            },
            {"inactive", "config 0x0", "renderer released", "paused"}},
        // Restored: the size, then running; the repaint that follows makes a new renderer.
        Row{"restored", From::Minimised,
            [](ScriptedBackEnd& b) {
              // Showing again reports the size from before the hide, 800x600, then "running". The
              // frame needs a new renderer because pausing released the old one.
              b.core.visible(true);
              b.core.paintRequested();
              b.core.frameNow();
            },
            {"config 800x600", "running", "frame 800x600 @1", "fit 800x600", "new renderer", "draw 800x600",
             "acknowledged", "present"}},
        Row{"deactivated", From::Running, [](ScriptedBackEnd& b) { b.core.activated(false); }, {"inactive"}},
        Row{"reactivated", From::Inactive, [](ScriptedBackEnd& b) { b.core.activated(true); }, {"running"}},
        Row{"activationWhilePaused", From::Minimised,
            [](ScriptedBackEnd& b) {
              // While paused, activation changes give nothing at all: no stage event and no
              // request.
              b.core.activated(true);
              b.core.activated(false);
            },
            {}},
        Row{"focusLostAloneLeavesTheStage", From::Running, [](ScriptedBackEnd& b) { b.core.focused(false); }, {}},
        // A new DPI changes no size and gives no event; the next frame carries its metric.
        Row{"dpiChangedWhileRunning", From::Running,
            [](ScriptedBackEnd& b) {
              // 120 DPI gives a metric of 120/96 = 1.25 in the frame. No config event comes, and
              // the size stays 800x600.
              b.core.dpiChanged(120);
              b.core.paintRequested();
              b.core.frameNow();
            },
            {"frame 800x600 @1.25", "fit 800x600", "draw 800x600", "acknowledged", "present"}},
        Row{"dpiChangedToNonsense", From::Running,
            [](ScriptedBackEnd& b) {
              // 1e30 is out of the usable range, so the DPI falls back to 96 and the metric stays
              // at 1.
              b.core.dpiChanged(1e30f);
              b.core.paintRequested();
              b.core.frameNow();
            },
            {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "present"}},
        // Closed: the GPU goes first, then the handle, then the window, then the destroy event.
        Row{"closed", From::Inactive, [](ScriptedBackEnd& b) { b.core.closeRequested(); },
            {"renderer released", "context released", "no handle", "destroy window", "destroyed"}},
        Row{"closedWhileMinimised", From::Minimised, [](ScriptedBackEnd& b) { b.core.closeRequested(); },
            {"context released", "no handle", "destroy window", "destroyed"}},
        Row{"destroyedByAnother", From::Running, [](ScriptedBackEnd& b) { b.core.destroyed(); },
            {"renderer released", "context released", "no handle", "destroyed"}},
        Row{"connectionLost", From::Running, [](ScriptedBackEnd& b) { b.core.failed(lost); },
            {"renderer released", "context released", "destroyed: " + lost.text}},
        Row{"nothingAfterTheDestroyEvent", From::Running,
            [](ScriptedBackEnd& b) {
              // After the destroy event, take() clears the log. Every later call, whether close,
              // destroy, failure, resize, deactivation or repaint, logs nothing and yields no
              // frame.
              b.core.closeRequested();
              b.take();
              b.core.closeRequested();
              b.core.destroyed();
              b.core.failed(lost);
              b.core.resized({10, 10});
              b.core.activated(false);
              b.core.paintRequested();
              EXPECT_FALSE(b.core.frameNow());
            },
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The destroy request reports the destruction back into the core before returning. The log must
// still hold a single "destroyed", and the core must be done.
TEST(WindowCore, ADestroyReportedInsideTheDestroyRequestGivesOneDestroyEvent) {
  // As on a window system whose destroy call delivers the destruction message before returning.
  struct ReentrantWindow final : ui::detail::WindowRequests {
    ui::detail::WindowCore* core = nullptr;
    test::Log* log = nullptr;
    void show(ui::Size, std::string_view) override {}
    void activate() override {}
    void takeFocus() override {}
    void capture(bool) override {}
    // Re-enters the core from inside its own destroy request.
    void destroy() override {
      log->push_back("destroy window");
      core->destroyed();
    }
    std::optional<ui::Error> connectionError() const override { return std::nullopt; }
  };
  test::Log log;
  test::RecordingTask task(log);
  ReentrantWindow window;
  ui::detail::WindowCore core(task, window, ui::detail::FrameLog(false));
  window.core = &core;
  window.log = &log;
  // No GPU back end is given, and no frame is drawn, so closing releases no renderer or context.
  core.created(1, 96, {});
  core.closeRequested();
  EXPECT_EQ(log, (Log{"handle", "no handle", "destroy window", "destroyed"}));
  EXPECT_TRUE(core.done());
}

// When frames come.

TEST(WindowCore, ARepaintRequestGivesExactlyOneFrame) {
  // Two repaint requests before a frame merge into one: the first frameNow yields it, and the
  // second finds nothing due.
  ScriptedBackEnd b;
  b.openAndDraw();
  b.core.paintRequested();
  b.core.paintRequested();
  EXPECT_TRUE(b.core.frameNow());
  EXPECT_FALSE(b.core.frameNow());
}

// The window was never made visible, so the repaint request yields no frame.
TEST(WindowCore, NoFrameBeforeTheWindowIsShown) {
  ScriptedBackEnd b;
  b.core.created(1, 96, {b.gpu.backend()});
  b.core.resized({800, 600});
  b.core.paintRequested();
  EXPECT_FALSE(b.core.frameNow());
}

// A pointer handler covering the whole window wants Enter and Move. A move reaching it makes a
// redraw due, and that frame is drawn without a "fit" step.
TEST(WindowCore, InputThatReachesAHandlerMakesARedrawDueWhichIsNotFitted) {
  ScriptedBackEnd b;
  int handler = 0;
  b.task.list.add(ui::PointerHandlerOp{&handler, {{0, 0}, {800, 600}},
                                       ui::input::kindBit(PointerKind::Enter) | ui::input::kindBit(PointerKind::Move)});
  b.openAndDraw();
  b.take();
  // Right after the first frame nothing is due yet.
  EXPECT_FALSE(b.core.frameNow());
  ui::input::RawPointer move;
  move.position = {10, 10};
  b.core.pointer(move);
  EXPECT_TRUE(b.core.frameNow());
  EXPECT_EQ(b.take(), (Log{"frame 800x600 @1", "draw 800x600", "acknowledged", "present"}));
  EXPECT_FALSE(b.core.frameNow());
}

// The list has no handlers, so neither a pointer move nor Enter makes anything due.
TEST(WindowCore, InputNoHandlerAsksForMakesNoFrame) {
  ScriptedBackEnd b;
  b.openAndDraw();
  ui::input::RawPointer move;
  move.position = {10, 10};
  b.core.pointer(move);
  b.core.key({Key::Enter, true, Modifiers::None});
  EXPECT_FALSE(b.core.frameNow());
}

// An InvalidateOp makes each frame drawn with it ask for the next one. After reset, the frame the
// previous list asked for still comes, and then none.
TEST(WindowCore, AFrameWhoseListAsksForMoreMakesTheNextDue) {
  ScriptedBackEnd b;
  b.task.list.add(ui::InvalidateOp{});
  b.openAndDraw();
  EXPECT_TRUE(b.core.frameNow());
  EXPECT_TRUE(b.core.frameNow());
  b.task.list.reset();
  EXPECT_TRUE(b.core.frameNow());  // the frame before asked for this one
  EXPECT_FALSE(b.core.frameNow());
}

// Deactivation does not stop frames: a repaint while inactive still yields one.
TEST(WindowCore, FramesGoOnWhileInactive) {
  ScriptedBackEnd b;
  b.openAndDraw();
  b.core.activated(false);
  b.core.paintRequested();
  EXPECT_TRUE(b.core.frameNow());
}

// One way to block frames: what blocks them, what lifts the block, and the log expected from
// lifting it through the frame that follows.
struct Blocked {
  const char* name;
  std::function<void(ScriptedBackEnd&)> block, unblock;
  Log unblocked;  // from unblocking to the frame that follows
};

[[maybe_unused]] void PrintTo(const Blocked& c, std::ostream* out) { *out << c.name; }

class WhileNoFrameMayCome : public testing::TestWithParam<Blocked> {};

// A repaint request is dropped; a due redraw is kept and drawn once frames may come again.
TEST_P(WhileNoFrameMayCome, ARepaintIsDroppedAndADueRedrawIsKept) {
  // The repaint request made while blocked is dropped. The redraw that Tab makes due is kept, so
  // exactly one frame comes after unblocking.
  ScriptedBackEnd b;
  b.openAndDraw();
  GetParam().block(b);
  b.core.paintRequested();
  EXPECT_FALSE(b.core.frameNow());
  b.core.key({Key::Tab, true, Modifiers::None});  // Tab always counts as handed: a redraw falls due
  EXPECT_FALSE(b.core.frameNow());
  b.take();
  GetParam().unblock(b);
  EXPECT_TRUE(b.core.frameNow());
  EXPECT_EQ(b.take(), GetParam().unblocked);
  EXPECT_FALSE(b.core.frameNow());
}

// Hiding the window releases the renderer, so unblocking it logs "running" and "new renderer". A
// zero width or height keeps the renderer and stage, so unblocking just reports the size and
// draws.
INSTANTIATE_TEST_SUITE_P(
    WindowCore, WhileNoFrameMayCome,
    testing::Values(
        Blocked{"minimised", [](ScriptedBackEnd& b) { b.core.visible(false); },
                [](ScriptedBackEnd& b) { b.core.visible(true); },
                {"config 800x600", "running", "frame 800x600 @1", "new renderer", "draw 800x600", "acknowledged",
                 "present"}},
        Blocked{"noHeight", [](ScriptedBackEnd& b) { b.core.resized({800, 0}); },
                [](ScriptedBackEnd& b) { b.core.resized({800, 600}); },
                {"config 800x600", "frame 800x600 @1", "draw 800x600", "acknowledged", "present"}},
        Blocked{"noWidth", [](ScriptedBackEnd& b) { b.core.resized({0, 600}); },
                [](ScriptedBackEnd& b) { b.core.resized({800, 600}); },
                {"config 800x600", "frame 800x600 @1", "draw 800x600", "acknowledged", "present"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pausing releases only the renderer: "context released" does not appear.
TEST(WindowCore, APausedWindowHoldsNoRendererButKeepsItsContext) {
  ScriptedBackEnd b;
  b.openAndDraw();
  b.take();
  b.core.visible(false);
  EXPECT_EQ(b.take(), (Log{"config 0x0", "renderer released", "paused"}));
}

// Focus and the keyboard.

TEST(WindowCore, TabAndShiftTabMoveTheKeyFocusThroughTheHandlersBothWays) {
  // Three key handlers in list order. Tab moves the focus forward and Shift+Tab moves it back,
  // wrapping from the first handler to the last.
  ScriptedBackEnd b;
  int a = 0, c = 0, d = 0;
  for (int* tag : {&a, &c, &d}) b.task.list.add(ui::KeyHandlerOp{tag, 0});
  b.openAndDraw();
  // The input queue the window task received with the last frame, which tells which handler is
  // focused.
  ui::input::Queue* queue = b.task.last->queue;
  // Gives the index of the focused handler in a, c, d order, or -1 when none has the focus.
  auto focusedOne = [&]() -> int {
    int n = 0, which = -1;
    for (int* tag : {&a, &c, &d}) {
      if (queue->focused(tag)) which = n;
      ++n;
    }
    return which;
  };
  const ui::input::RawKey tab{Key::Tab, true, Modifiers::None}, shiftTab{Key::Tab, true, Modifiers::Shift};
  b.core.key(tab);
  EXPECT_EQ(focusedOne(), 0);
  b.core.key(tab);
  EXPECT_EQ(focusedOne(), 1);
  b.core.key(shiftTab);
  EXPECT_EQ(focusedOne(), 0);
  b.core.key(shiftTab);  // backwards round the end
  EXPECT_EQ(focusedOne(), 2);
  b.core.key(shiftTab);
  EXPECT_EQ(focusedOne(), 1);
  // The focus moves have made a frame due.
  EXPECT_TRUE(b.core.frameNow());
}

// Losing the window's keyboard focus clears the focused handler and makes a frame due.
TEST(WindowCore, LosingTheKeyboardFocusTakesItFromTheFocusedHandler) {
  ScriptedBackEnd b;
  int a = 0;
  b.task.list.add(ui::KeyHandlerOp{&a, 0});
  b.openAndDraw();
  b.core.key({Key::Tab, true, Modifiers::None});
  ASSERT_TRUE(b.task.last->queue->focused(&a));
  // Uses up the frame that Tab made due, so the last check shows that losing the focus made one
  // due by itself.
  b.core.frameNow();
  b.core.focused(false);
  EXPECT_FALSE(b.task.last->queue->focused(&a));
  EXPECT_TRUE(b.core.frameNow());
}

// A press while unfocused asks for the focus. A press with buttons held captures only when not
// already captured. A release with none held frees the capture, and so does a cancel even while a
// button is held. A move changes nothing.
TEST(WindowCore, APressTakesTheFocusWhenTheWindowHasNoneAndHeldButtonsCaptureTheMouse) {
  ScriptedBackEnd b;
  b.openAndDraw();
  b.core.focused(false);
  b.take();
  auto pointer = [&](PointerKind kind, ui::input::Buttons held) {
    ui::input::RawPointer p;
    p.kind = kind;
    p.buttons = held;
    b.core.pointer(p);
  };
  using ui::input::Buttons;
  pointer(PointerKind::Press, Buttons::Primary);
  b.core.focused(true);
  pointer(PointerKind::Press, Buttons(int(Buttons::Primary) | int(Buttons::Secondary)));
  pointer(PointerKind::Move, Buttons::Secondary);
  pointer(PointerKind::Release, Buttons::None);
  pointer(PointerKind::Press, Buttons::Primary);
  pointer(PointerKind::Cancel, Buttons::Primary);
  EXPECT_EQ(b.take(), (Log{"take focus", "capture", "release capture", "capture", "release capture"}));
}

// Failures and close around a frame.

struct FrameTrouble {
  const char* name;
  std::function<void(ScriptedBackEnd&)> arrange;
  Log frame;  // the frame and what follows it
};

[[maybe_unused]] void PrintTo(const FrameTrouble& c, std::ostream* out) { *out << c.name; }

class TroubleDuringAFrame : public testing::TestWithParam<FrameTrouble> {};

// The frame is answered first; the window ends after it; nothing more comes, however often asked.
TEST_P(TroubleDuringAFrame, EndsTheWindowAfterTheFrameIsAnswered) {
  // The trouble is set up, then one repaint. The frame is answered with "acknowledged", and
  // teardown follows in the logged order.
  ScriptedBackEnd b;
  b.openAndDraw();
  b.take();
  GetParam().arrange(b);
  b.core.paintRequested();
  EXPECT_TRUE(b.core.frameNow());
  EXPECT_EQ(b.take(), GetParam().frame);
  EXPECT_TRUE(b.core.done());
  b.core.paintRequested();
  b.core.key({Key::Tab, true, Modifiers::None});
  // Once done, neither repaints nor a Tab that would make a redraw due yield a frame, however
  // often asked.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b.core.frameNow());
  EXPECT_EQ(b.take(), Log{});
}

const ui::Error drawFailed{"glDrawArrays failed: 0x505"};

// A failed draw skips present, and a failed fit skips the draw; a failed present comes after
// "present". A failure reported during the frame waits until the frame, present included, has
// finished. Closes and resizes made meanwhile also come after present.
INSTANTIATE_TEST_SUITE_P(
    WindowCore, TroubleDuringAFrame,
    testing::Values(
        FrameTrouble{"drawingFails", [](ScriptedBackEnd& b) { b.gpu.failDraw = drawFailed; },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "renderer released",
                      "context released", "destroyed: " + drawFailed.text}},
        FrameTrouble{"fittingFails",
                     [](ScriptedBackEnd& b) {
                       // The renderer from the first frame already exists, so no "new renderer"
                       // appears, and the failed fit skips the draw.
                       b.gpu.failFit = ui::Error{"newContext: eglCreateWindowSurface failed 0x3003 (sRGB=false)"};
                     },
                     {"frame 800x600 @1", "fit 800x600", "acknowledged", "renderer released", "context released",
                      "destroyed: newContext: eglCreateWindowSurface failed 0x3003 (sRGB=false)"}},
        FrameTrouble{"presentingFails",
                     [](ScriptedBackEnd& b) { b.gpu.failPresent = ui::Error{"eglSwapBuffers failed (300d)"}; },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "present",
                      "renderer released", "context released", "destroyed: eglSwapBuffers failed (300d)"}},
        // A dead connection is the cause of whatever fails after it.
        FrameTrouble{"drawingFailsOnALostConnection",
                     [](ScriptedBackEnd& b) {
                       b.gpu.failDraw = ui::Error{"eglMakeCurrent error 0x300e"};
                       // The connection dies during the draw, so the window ends with the
                       // connection's error rather than the draw's.
                       b.gpu.duringDraw = [&b] { b.window.lost = lost; };
                     },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "renderer released",
                      "context released", "destroyed: " + lost.text}},
        // Reported by the back end from inside the drawing: held until the frame is done.
        FrameTrouble{"connectionLostWhileDrawing",
                     [](ScriptedBackEnd& b) { b.gpu.duringDraw = [&b] { b.core.failed(lost); }; },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "present",
                      "renderer released", "context released", "destroyed: " + lost.text}},
        FrameTrouble{"connectionLostWhileTheTaskHoldsTheFrame",
                     [](ScriptedBackEnd& b) { b.task.duringFrame = [&b] { b.core.failed(lost); }; },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "present",
                      "renderer released", "context released", "destroyed: " + lost.text}},
        FrameTrouble{"closedWhilePresenting",
                     [](ScriptedBackEnd& b) { b.gpu.duringPresent = [&b] { b.core.closeRequested(); }; },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "present",
                      "renderer released", "context released", "no handle", "destroy window", "destroyed"}},
        FrameTrouble{"closedWhileTheTaskHoldsTheFrame",
                     [](ScriptedBackEnd& b) {
                       // A resize reported while the task holds the frame is still sent, after
                       // present and before the teardown.
                       b.task.duringFrame = [&b] {
                         b.core.resized({300, 200});
                         b.core.closeRequested();
                       };
                     },
                     {"frame 800x600 @1", "fit 800x600", "draw 800x600", "acknowledged", "present",
                      "config 300x200", "renderer released", "context released", "no handle", "destroy window",
                      "destroyed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window the device cannot draw would keep an old picture: it is held within the device's
// limit, and one made larger all the same ends the window with a word of why.
TEST(WindowCore, TheWindowIsKeptWithinTheLargestTargetAndEndsBeyondIt) {
  // With a largest target of 1000, opening asks the window to limit itself to 1000x1000 exactly
  // once. A width of 1001 then fails after the fit and ends the window with the message shown.
  test::ScriptedBackEnd b;
  b.gpu.maxTarget = 1000;
  b.openAndDraw();
  Log first = b.take();
  EXPECT_EQ(std::count(first.begin(), first.end(), "limit 1000x1000"), 1) << testing::PrintToString(first);
  b.core.resized({1001, 600});
  b.core.paintRequested();
  b.core.frameNow();
  EXPECT_EQ(b.take(), (Log{"config 1001x600", "frame 1001x600 @1", "fit 1001x600", "acknowledged",
                           "renderer released", "context released",
                           "destroyed: gpu: the window's client area of 1001x600 pixels is larger than the 1000 "
                           "the GPU can draw"}));
}

// Context creation fails at the first frame. The frame is acknowledged without any fit or draw,
// and the window ends with the back end's error wrapped in the message shown.
TEST(WindowCore, NoGpuContextEndsTheWindowAtTheFirstFrame) {
  ScriptedBackEnd b;
  b.gpu.failContext = ui::Error{"egl: failed to load libEGL.so.1: not found"};
  b.open();
  b.take();
  b.core.paintRequested();
  EXPECT_TRUE(b.core.frameNow());
  EXPECT_EQ(b.take(), (Log{"frame 800x600 @1", "acknowledged",
                           "destroyed: NewContext: failed to create a GPU device, tried: egl: failed to load "
                           "libEGL.so.1: not found"}));
}

// Once the task's send returns false, the next event the core tries to send leaves it done, and no
// frame comes afterwards.
TEST(WindowCore, AWindowTaskThatHasGoneStopsTheCore) {
  ScriptedBackEnd b;
  b.openAndDraw();
  b.task.gone = true;
  b.core.resized({10, 10});
  EXPECT_TRUE(b.core.done());
  EXPECT_FALSE(b.core.frameNow());
}

// DPI.

struct DpiCase {
  // A published DPI, or none, and the DPI the window should use for it.
  const char* name;
  std::optional<float> published;
  float used;
};

[[maybe_unused]] void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.name; }

class PublishedDpi : public testing::TestWithParam<DpiCase> {};

// Values from 24 to 960 inclusive are kept, and 0 is kept too. Anything else, including a missing
// value, NaN or infinity, becomes 96.
TEST_P(PublishedDpi, IsUsedWithinRangeElseTheDefault) {
  EXPECT_EQ(ui::detail::usableDpi(GetParam().published), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Dpi, PublishedDpi,
    testing::Values(DpiCase{"missing", std::nullopt, 96}, DpiCase{"default", 96, 96}, DpiCase{"usual", 120, 120},
                    DpiCase{"fraction", 98.5f, 98.5f}, DpiCase{"lowest", 24, 24}, DpiCase{"belowLowest", 23.9f, 96},
                    DpiCase{"highest", 960, 960}, DpiCase{"aboveHighest", 960.5f, 96},
                    // 0 stands: the unit rule counts a factor of 0 as 1, so the window is 800x600.
                    DpiCase{"zero", 0, 0}, DpiCase{"half", 0.5f, 96}, DpiCase{"negative", -120, 96},
                    DpiCase{"tenThousand", 1e4f, 96}, DpiCase{"huge", 1e30f, 96},
                    DpiCase{"infinite", std::numeric_limits<float>::infinity(), 96},
                    DpiCase{"notANumber", std::numeric_limits<float>::quiet_NaN(), 96}),
    [](const auto& info) { return std::string(info.param.name); });

// A DPI given at creation and the show request expected for it.
struct OpeningCase {
  const char* name;
  std::optional<float> dpi;
  const char* shown;
};

[[maybe_unused]] void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class OpeningAtDpi : public testing::TestWithParam<OpeningCase> {};

// The default 800x600 is scaled by dpi/96. For example, 144 gives a factor of 1.5 and 1200x900,
// and 24 gives 0.25 and 200x150, while values out of range fall back to 96 and 800x600.
TEST_P(OpeningAtDpi, SizesTheDefaultWindow) {
  ScriptedBackEnd b;
  b.core.created(1, GetParam().dpi, {});
  EXPECT_EQ(b.take(), (Log{"handle", GetParam().shown}));
}

INSTANTIATE_TEST_SUITE_P(Dpi, OpeningAtDpi,
                         testing::Values(OpeningCase{"missing", std::nullopt, "show 800x600 \"vurel\""},
                                         OpeningCase{"dpi144", 144, "show 1200x900 \"vurel\""},
                                         OpeningCase{"dpi192", 192, "show 1600x1200 \"vurel\""},
                                         OpeningCase{"zero", 0, "show 800x600 \"vurel\""},
                                         OpeningCase{"lowest", 24, "show 200x150 \"vurel\""},
                                         OpeningCase{"half", 0.5f, "show 800x600 \"vurel\""},
                                         OpeningCase{"tenThousand", 1e4f, "show 800x600 \"vurel\""},
                                         OpeningCase{"huge", 1e30f, "show 800x600 \"vurel\""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
