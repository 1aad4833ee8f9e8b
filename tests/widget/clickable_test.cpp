/*
 * Drives Clickable through scripted events and through the real router, and checks its clicks,
 * press history, hover, focus and the handler ops it records. ScriptedQueue hands a whole event
 * list to one update call, so each ClickableTest::update is one frame's input at a chosen time.
 * ClickableWithRouter instead runs update, then addInput, then router.frame each frame, so events
 * dispatched between frames reach the click state on the next update.
 */
#include "ui/clickable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "input/router.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using input::Buttons;
using input::Key;
using input::PointerKind;
using input::Source;

const Time t0 = Time{} + 1h;

// Hands a fixed list of events to whoever asks, once.
class ScriptedQueue final : public input::Queue {
 public:
  std::vector<input::Event> script;
  bool focus = false;

  std::span<const input::Event> events(input::Tag) override {
    // The list moves into read_ so the returned span stays valid after the call; clearing the
    // moved-from script leaves it empty, so a second call gets nothing. Every tag gets the same
    // list.
    read_ = std::move(script);
    script.clear();
    return read_;
  }
  // Focus is whatever the test sets, independent of any focus events in the script.
  bool focused(input::Tag) const override { return focus; }

 private:
  std::vector<input::Event> read_;
};

input::PointerEvent pointer(PointerKind kind, Time at = t0, Source source = Source::Mouse) {
  input::PointerEvent e;
  e.kind = kind;
  e.source = source;
  // The fractional position lets the history test see how it becomes whole pixels.
  e.position = {10.7f, 20.2f};
  // Only a press holds the primary button; every other kind reports none down.
  e.buttons = kind == PointerKind::Press ? Buttons::Primary : Buttons::None;
  e.time = at;
  return e;
}
input::KeyEvent key(Key k, bool pressed) { return {k, pressed, input::Modifiers::None}; }

class ClickableTest : public ::testing::Test {
 protected:
  // One update at `now` with `events` handed over.
  void update(std::vector<input::Event> events, Time now = t0 + 1s) {
    // Time defaults to one second past t0; recorded ops go into `ops`, which update never resets.
    queue.script = std::move(events);
    Context gtx;
    gtx.queue = &queue;
    gtx.now = now;
    gtx.ops = &ops;
    c.update(gtx);
  }
  ScriptedQueue queue;
  OpList ops;
  Clickable c;
};

TEST_F(ClickableTest, PressesAndReleases) {
  struct Case {
    const char* what;
    std::vector<input::Event> events;
    int clicks;
    bool cancelled;
  };
  // A touch press counts with no enter before it; a mouse release after a leave cancels the press,
  // and coming back before the release restores the click.
  const Case cases[] = {
      {"press and release over the button",
       {pointer(PointerKind::Enter), pointer(PointerKind::Press), pointer(PointerKind::Release)}, 1, false},
      {"release after leaving",
       {pointer(PointerKind::Enter), pointer(PointerKind::Press), pointer(PointerKind::Leave),
        pointer(PointerKind::Release)},
       0, true},
      {"left and came back before the release",
       {pointer(PointerKind::Enter), pointer(PointerKind::Press), pointer(PointerKind::Leave),
        pointer(PointerKind::Enter), pointer(PointerKind::Release)},
       1, false},
      {"a touch that never entered",
       {pointer(PointerKind::Press, t0, Source::Touch), pointer(PointerKind::Release, t0, Source::Touch)}, 1, false},
      {"a release with no press", {pointer(PointerKind::Enter), pointer(PointerKind::Release)}, 0, false},
      {"a secondary-button press",
       {pointer(PointerKind::Enter),
        [] {
          auto e = pointer(PointerKind::Press);
          e.buttons = Buttons::Secondary;
          return e;
        }(),
        pointer(PointerKind::Release)},
       0, false},
  };
  for (const Case& k : cases) {
    Clickable fresh;
    // Copy-assigning a fresh Clickable resets all state between rows.
    c = fresh;
    update(k.events);
    EXPECT_EQ(int(c.clicks().size()), k.clicks) << k.what;
    EXPECT_FALSE(c.pressed()) << k.what;
    // Once the events are handled, every recorded press has ended, whether released or cancelled.
    for (const Press& p : c.history()) {
      EXPECT_TRUE(p.ended) << k.what;
      EXPECT_EQ(p.cancelled, k.cancelled) << k.what;
    }
  }
}

TEST_F(ClickableTest, PressHistoryRecordsWholePixelsAndTimes) {
  update({pointer(PointerKind::Enter), pointer(PointerKind::Press, t0)}, t0);
  EXPECT_TRUE(c.pressed());
  ASSERT_EQ(c.history().size(), 1u);
  // 10.7, 20.2 becomes 10, 20: the fraction is dropped, not rounded.
  EXPECT_EQ(c.history()[0].position, (PointF{10, 20}));
  EXPECT_EQ(c.history()[0].start, t0);
  EXPECT_FALSE(c.history()[0].ended);
  // Clicks are what the last update found, not what came before.
  update({pointer(PointerKind::Release, t0 + 80ms)}, t0 + 100ms);
  EXPECT_EQ(c.clicks().size(), 1u);
  // The end time is the event's 80 ms, not the update's 100 ms.
  EXPECT_EQ(c.history()[0].end, t0 + 80ms);
  update({}, t0 + 200ms);
  // An update with no events clears the clicks left from the one before.
  EXPECT_TRUE(c.clicks().empty());
}

TEST_F(ClickableTest, HoverFollowsEnterAndLeave) {
  update({pointer(PointerKind::Enter)});
  EXPECT_TRUE(c.hovered());
  update({pointer(PointerKind::Leave)});
  EXPECT_FALSE(c.hovered());
}

TEST_F(ClickableTest, PointerCancelClearsEverything) {
  update({pointer(PointerKind::Enter), pointer(PointerKind::Press)}, t0);
  update({pointer(PointerKind::Cancel)}, t0 + 300ms);
  EXPECT_FALSE(c.pressed());
  EXPECT_FALSE(c.hovered());
  ASSERT_EQ(c.history().size(), 1u);
  EXPECT_TRUE(c.history()[0].cancelled);
  // A held press ends with the cancel, so its ink fades and the entry goes.
  EXPECT_TRUE(c.history()[0].ended);
  // 1000 ms after the cancel at 300 ms the ended entry is dropped.
  update({}, t0 + 1300ms);
  EXPECT_TRUE(c.history().empty());
  // The release that follows the cancel is no click.
  update({pointer(PointerKind::Release)});
  // After a cancel, the release has no live press to finish.
  EXPECT_TRUE(c.clicks().empty());
}

TEST_F(ClickableTest, QuickPressesRaiseThePressCount) {
  // Press times in ms and the count each release reports.
  struct Step {
    int pressAt;
    int count;
  };
  // Gaps between presses are 150, 199, 200 and 11 ms: 199 still raises the count, while the press
  // at 549, 200 ms after the last press and 195 ms after its release, starts over at 1.
  const Step steps[] = {{0, 1}, {150, 2}, {349, 3}, {549, 1}, {560, 2}};
  update({pointer(PointerKind::Enter)});
  for (const Step& s : steps) {
    Time at = t0 + std::chrono::milliseconds(s.pressAt);
    // Each step is its own update: press and release 5 ms apart, handled at the release time.
    update({pointer(PointerKind::Press, at), pointer(PointerKind::Release, at + 5ms)}, at + 5ms);
    ASSERT_EQ(c.clicks().size(), 1u) << s.pressAt;
    EXPECT_EQ(c.clicks()[0].numClicks, s.count) << s.pressAt;
  }
}

TEST_F(ClickableTest, EndedPressesAreDroppedAfterOneSecond) {
  update({pointer(PointerKind::Enter), pointer(PointerKind::Press, t0), pointer(PointerKind::Release, t0 + 100ms)},
         t0 + 100ms);
  // Release at 100 ms: kept at 1099, and dropped at 1100, exactly 1000 ms after it.
  update({}, t0 + 1099ms);
  EXPECT_EQ(c.history().size(), 1u);
  update({}, t0 + 1100ms);
  EXPECT_TRUE(c.history().empty());
  // A held press is never dropped, however old.
  update({pointer(PointerKind::Press, t0 + 2s)}, t0 + 2s);
  update({}, t0 + 60s);
  EXPECT_EQ(c.history().size(), 1u);
}

TEST_F(ClickableTest, EnterAndSpaceClickWhileFocused) {
  struct Case {
    const char* what;
    std::vector<input::Event> events;
    int clicks;
  };
  const input::FocusEvent gained{true}, lost{false};
  const Case cases[] = {
      {"Enter", {gained, key(Key::Enter, true), key(Key::Enter, false)}, 1},
      {"Space", {gained, key(Key::Space, true), key(Key::Space, false)}, 1},
      {"unfocused", {key(Key::Enter, true), key(Key::Enter, false)}, 0},
      {"a release alone", {gained, key(Key::Enter, false)}, 0},
      {"focus lost in between", {gained, key(Key::Space, true), lost, gained, key(Key::Space, false)}, 0},
      {"another key", {gained, key(Key::Escape, true), key(Key::Escape, false)}, 0},
  };
  for (const Case& k : cases) {
    Clickable fresh;
    c = fresh;
    // queue.focus is on for rows that begin with a FocusEvent and stays on for the whole row, so
    // the zero clicks of the lost-then-gained row come from the focus events themselves.
    queue.focus = k.events.size() > 0 && std::holds_alternative<input::FocusEvent>(k.events.front());
    update(k.events);
    EXPECT_EQ(int(c.clicks().size()), k.clicks) << k.what;
    for (const Click& click : c.clicks()) EXPECT_EQ(click.numClicks, 1) << k.what;
  }
}

TEST_F(ClickableTest, RegistersHandlersForWhatItNeeds) {
  // Each call starts from an empty list, so the result is only what addInput records for a 30×40
  // area.
  auto handlers = [&](bool withQueue) {
    ops.reset();
    Context gtx;
    gtx.queue = withQueue ? &queue : nullptr;
    gtx.ops = &ops;
    c.addInput(gtx, {{0, 0}, {30, 40}});
    return ops.ops();
  };
  // No input queue: a pointer handler only.
  auto none = handlers(false);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(std::get<PointerHandlerOp>(none[0]).area, (Rect{{0, 0}, {30, 40}}));
  // Unfocused: a key handler that asks for no key.
  auto plain = handlers(true);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(std::get<KeyHandlerOp>(plain[1]).keys, 0u);
  // A mouse press asks for the focus; once focused, Enter and Space are asked for.
  update({pointer(PointerKind::Enter), pointer(PointerKind::Press)});
  auto pressed = handlers(true);
  ASSERT_EQ(pressed.size(), 3u);
  EXPECT_EQ(std::get<FocusRequestOp>(pressed[2]).tag, &c);
  queue.focus = true;
  // Once focused, no focus request is recorded, leaving the two handlers.
  update({input::FocusEvent{true}});
  auto focused = handlers(true);
  ASSERT_EQ(focused.size(), 2u);
  EXPECT_EQ(std::get<KeyHandlerOp>(focused[1]).keys, input::keyBit(Key::Enter) | input::keyBit(Key::Space));
}

// With the real router: the click state that lasts across frames sees what the router hands it.
class ClickableWithRouter : public ::testing::Test {
 protected:
  // update runs first to read what the router handed since the previous frame; addInput then
  // records this frame's handlers, and router.frame picks them up and reports whether another
  // frame is due.
  bool frame() {
    ops.reset();
    Context gtx;
    gtx.constraints = {{100, 50}, {100, 50}};
    gtx.queue = &router;
    gtx.now = t0;
    gtx.ops = &ops;
    c.update(gtx);
    c.addInput(gtx, {{0, 0}, {100, 50}});
    return router.frame(ops);
  }
  // Always at t0; dispatch's result says whether the event made a new frame due.
  bool send(PointerKind kind, float x, float y, Buttons held = Buttons::None) {
    input::RawPointer e;
    e.kind = kind;
    e.position = {x, y};
    e.buttons = held;
    e.time = t0;
    return router.dispatch(e);
  }
  input::Router router;
  OpList ops;
  Clickable c;
};

TEST_F(ClickableWithRouter, ClickThenFramesStopBeingDue) {
  // No handlers were known to the router before this frame, so nothing is due.
  EXPECT_FALSE(frame());
  EXPECT_TRUE(send(PointerKind::Move, 50, 25));
  EXPECT_FALSE(frame());  // took the enter; nothing new handed
  EXPECT_TRUE(c.hovered());
  EXPECT_TRUE(send(PointerKind::Press, 50, 25, Buttons::Primary));
  EXPECT_TRUE(frame());  // the press asked for the key focus, and got it
  EXPECT_TRUE(c.pressed());
  EXPECT_TRUE(send(PointerKind::Release, 50, 25));
  // This frame reads the release and finds the click; nothing new falls due.
  EXPECT_FALSE(frame());
  EXPECT_TRUE(c.focused());
  ASSERT_EQ(c.clicks().size(), 1u);
  // Moves over the button are nobody's business: no redraw falls due.
  EXPECT_FALSE(send(PointerKind::Move, 60, 25));
  EXPECT_FALSE(frame());
  // That frame's update saw no events, so the previous click is gone.
  EXPECT_TRUE(c.clicks().empty());
}

TEST_F(ClickableWithRouter, TabThenEnterClicks) {
  frame();
  // Tab reaches the only key handler; the next frame's update sees the focus gain.
  EXPECT_TRUE(router.dispatch(input::RawKey{Key::Tab, true, input::Modifiers::None}));
  frame();
  EXPECT_TRUE(c.focused());
  // Enter pressed and released while focused gives one click on the next update.
  EXPECT_TRUE(router.dispatch(input::RawKey{Key::Enter, true, input::Modifiers::None}));
  EXPECT_TRUE(router.dispatch(input::RawKey{Key::Enter, false, input::Modifiers::None}));
  frame();
  EXPECT_EQ(c.clicks().size(), 1u);
}

}  // namespace
}  // namespace ui
