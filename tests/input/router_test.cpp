#include "input/router.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ui::input {
namespace {

constexpr PointerKinds kButtonKinds = kindBit(PointerKind::Press) | kindBit(PointerKind::Release) |
                                      kindBit(PointerKind::Enter) | kindBit(PointerKind::Leave) |
                                      kindBit(PointerKind::Cancel);

// Distinct addresses to stand for handlers.
struct Tags {
  int a = 0, b = 0, c = 0;
} tags;
const Tag A = &tags.a;
const Tag B = &tags.b;
const Tag C = &tags.c;

RawPointer at(PointerKind kind, float x, float y, Buttons held = Buttons::None) {
  RawPointer e;
  e.kind = kind;
  e.position = {x, y};
  e.buttons = held;
  e.button = kind == PointerKind::Press || kind == PointerKind::Release ? Buttons::Primary : Buttons::None;
  return e;
}
RawPointer move(float x, float y, Buttons held = Buttons::None) { return at(PointerKind::Move, x, y, held); }
RawPointer press(float x, float y) { return at(PointerKind::Press, x, y, Buttons::Primary); }
RawPointer release(float x, float y) { return at(PointerKind::Release, x, y); }
RawKey key(Key k, bool pressed = true, Modifiers m = Modifiers::None) { return {k, pressed, m}; }

// A readable trace of what a tag was handed: "enter(5,5) press(5,5) focus+ key:Enter+".
std::string trace(Router& r, Tag t) {
  std::string out;
  for (const Event& e : r.events(t)) {
    if (!out.empty()) out += ' ';
    if (auto* p = std::get_if<PointerEvent>(&e)) {
      static const char* names[] = {"press", "release", "move", "drag", "enter", "leave", "cancel", "scroll"};
      out += names[int(p->kind)];
      if (p->kind != PointerKind::Cancel) {
        char at[32];
        std::snprintf(at, sizeof at, "(%d,%d)", int(p->position.x), int(p->position.y));
        out += at;
      }
    } else if (auto* k = std::get_if<KeyEvent>(&e)) {
      static const char* names[] = {"Unknown", "Enter", "Space", "Tab", "Escape", "F10"};
      out += std::string("key:") + names[int(k->key)] + (k->pressed ? "+" : "-");
    } else if (auto* f = std::get_if<FocusEvent>(&e)) {
      out += f->focused ? "focus+" : "focus-";
    }
  }
  return out;
}

// A router that has taken a list of two side-by-side button handlers, A over (0,0)-(100,100)
// and B over (100,0)-(200,100), each with a key handler; the first-appearance events are read.
class RouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ops.add(PointerHandlerOp{A, {{0, 0}, {100, 100}}, kButtonKinds});
    ops.add(KeyHandlerOp{A, 0});
    ops.add(PointerHandlerOp{B, {{100, 0}, {200, 100}}, kButtonKinds});
    ops.add(KeyHandlerOp{B, keyBit(Key::Enter)});
    EXPECT_FALSE(r.frame(ops));
    r.events(A);
    r.events(B);
  }
  Router r;
  OpList ops;
};

TEST_F(RouterTest, FirstAppearanceGivesCancelAndFocusLostWithoutRedraw) {
  Router fresh;
  OpList list;
  list.add(PointerHandlerOp{A, {{0, 0}, {10, 10}}, kButtonKinds});
  list.add(KeyHandlerOp{A, 0});
  EXPECT_FALSE(fresh.frame(list));
  EXPECT_EQ(trace(fresh, A), "cancel focus-");
  // The same handler in the next list is not new.
  EXPECT_FALSE(fresh.frame(list));
  EXPECT_EQ(trace(fresh, A), "");
}

TEST_F(RouterTest, EnterAndLeaveFollowThePointer) {
  EXPECT_TRUE(r.dispatch(move(5, 5)));
  EXPECT_TRUE(r.dispatch(move(150, 20)));
  EXPECT_EQ(trace(r, A), "enter(5,5) leave(150,20)");
  EXPECT_EQ(trace(r, B), "enter(150,20)");
  // Leaving every input area forgets the pointer; coming back enters again.
  EXPECT_TRUE(r.dispatch(move(500, 500)));
  EXPECT_EQ(trace(r, B), "leave(500,500)");
  EXPECT_TRUE(r.dispatch(move(150, 20)));
  EXPECT_EQ(trace(r, B), "enter(150,20)");
}

// The pointer going out of the window ends the hover; while a button is held it does not.
TEST_F(RouterTest, LeavingTheWindowLeavesTheHandlersAndForgetsThePointer) {
  EXPECT_TRUE(r.dispatch(move(5, 5)));
  EXPECT_TRUE(r.dispatch(at(PointerKind::Leave, -1, 5)));
  EXPECT_EQ(trace(r, A), "enter(5,5) leave(-1,5)");
  EXPECT_FALSE(r.dispatch(at(PointerKind::Leave, -1, 5)));  // nothing left to leave
  EXPECT_TRUE(r.dispatch(move(5, 5)));
  EXPECT_EQ(trace(r, A), "enter(5,5)");

  EXPECT_TRUE(r.dispatch(press(5, 5)));
  EXPECT_FALSE(r.dispatch(at(PointerKind::Leave, -1, 5, Buttons::Primary)));
  EXPECT_EQ(trace(r, A), "press(5,5)");
}

TEST_F(RouterTest, InputNoHandlerAsksForMakesNoRedrawDue) {
  struct Case {
    const char* what;
    RawPointer e;
  };
  Router fresh;
  OpList list;
  list.add(PointerHandlerOp{A, {{0, 0}, {100, 100}}, kButtonKinds});
  fresh.frame(list);
  fresh.dispatch(move(5, 5));
  fresh.events(A);
  const Case cases[] = {
      {"a move within the entered area", move(50, 50)},
      {"a wheel turn", at(PointerKind::Scroll, 50, 50)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(fresh.dispatch(c.e)) << c.what;
    EXPECT_EQ(trace(fresh, A), "") << c.what;
  }
  // Over no input area at all, with no pointer remembered.
  Router empty;
  EXPECT_FALSE(empty.dispatch(press(5, 5)));
  EXPECT_FALSE(empty.dispatch(key(Key::Enter)));
}

TEST_F(RouterTest, PressAndReleaseReachTheHandlerUnder) {
  EXPECT_TRUE(r.dispatch(move(10, 10)));
  EXPECT_TRUE(r.dispatch(press(10, 10)));
  EXPECT_TRUE(r.dispatch(release(12, 11)));
  EXPECT_EQ(trace(r, A), "enter(10,10) press(10,10) release(12,11)");
  EXPECT_EQ(trace(r, B), "");
}

TEST_F(RouterTest, HeldButtonReachesOnlyTheHandlersPressedOn) {
  r.dispatch(move(10, 10));
  r.dispatch(press(10, 10));
  r.events(A);
  // Dragged over B: A is left, B is not entered.
  EXPECT_TRUE(r.dispatch(move(150, 10, Buttons::Primary)));
  EXPECT_EQ(trace(r, A), "leave(150,10)");
  EXPECT_EQ(trace(r, B), "");
  // Released over B: the release goes to A, then B is entered.
  EXPECT_TRUE(r.dispatch(release(150, 10)));
  EXPECT_EQ(trace(r, A), "release(150,10)");
  EXPECT_EQ(trace(r, B), "enter(150,10)");
}

TEST_F(RouterTest, ReleaseOutsideEveryAreaForgetsThePointer) {
  r.dispatch(move(10, 10));
  r.dispatch(press(10, 10));
  // Held outside the window: the pointer stays remembered.
  EXPECT_TRUE(r.dispatch(move(-40, 10, Buttons::Primary)));
  EXPECT_TRUE(r.dispatch(release(-40, 10)));
  EXPECT_EQ(trace(r, A), "enter(10,10) press(10,10) leave(-40,10) release(-40,10)");
  // Forgotten: a new list over the old position hands no enter.
  EXPECT_FALSE(r.frame(ops));
  EXPECT_EQ(trace(r, A), "");
}

TEST_F(RouterTest, PointerCancelClearsEverything) {
  r.dispatch(move(10, 10));
  r.dispatch(press(10, 10));
  r.events(A);
  EXPECT_TRUE(r.dispatch(at(PointerKind::Cancel, 0, 0)));
  EXPECT_EQ(trace(r, A), "cancel");
  // Forgotten: a second cancel and a new list hand nothing.
  EXPECT_FALSE(r.dispatch(at(PointerKind::Cancel, 0, 0)));
  EXPECT_FALSE(r.frame(ops));
  EXPECT_EQ(trace(r, A), "");
  // The release of the cancelled press is a new first event: it enters, but releases nothing.
  EXPECT_TRUE(r.dispatch(release(10, 10)));
  EXPECT_EQ(trace(r, A), "enter(10,10)");
}

TEST_F(RouterTest, NewListHandsEnterAndLeaveToTheRememberedPointer) {
  r.dispatch(move(150, 10));
  r.events(B);
  // B moves away from under the pointer and C appears under it.
  OpList next;
  next.add(PointerHandlerOp{B, {{300, 0}, {400, 100}}, kButtonKinds});
  next.add(PointerHandlerOp{C, {{100, 0}, {200, 100}}, kButtonKinds});
  EXPECT_TRUE(r.frame(next));
  EXPECT_EQ(trace(r, B), "leave(150,10)");
  EXPECT_EQ(trace(r, C), "cancel enter(150,10)");
  // Unchanged list: nothing handed, no redraw due.
  EXPECT_FALSE(r.frame(next));
  // A list that puts no area under the pointer keeps it remembered, as after a resize.
  OpList away;
  away.add(PointerHandlerOp{C, {{500, 0}, {600, 100}}, kButtonKinds});
  EXPECT_TRUE(r.frame(away));
  EXPECT_EQ(trace(r, C), "leave(150,10)");
  EXPECT_TRUE(r.frame(next));
  EXPECT_EQ(trace(r, C), "enter(150,10)");
}

TEST_F(RouterTest, InvalidateMakesARedrawDue) {
  ops.add(InvalidateOp{});
  EXPECT_TRUE(r.frame(ops));
}

TEST_F(RouterTest, OffsetScopesPlaceHandlers) {
  Router fresh;
  OpList list;
  list.add(OffsetOp{{100, 50}});
  list.add(ClipRectOp{{{0, 0}, {5, 5}}});
  list.add(OffsetOp{{10, 10}});
  list.add(PointerHandlerOp{A, {{0, 0}, {10, 10}}, kButtonKinds});  // at (110,60)-(120,70)
  list.pop();
  list.pop();
  list.add(PointerHandlerOp{B, {{0, 0}, {10, 10}}, kButtonKinds});  // at (100,50)-(110,60)
  list.pop();
  list.add(PointerHandlerOp{C, {{0, 0}, {10, 10}}, kButtonKinds});  // at (0,0)-(10,10)
  list.pop();  // a stray pop changes nothing
  fresh.frame(list);
  for (Tag t : {A, B, C}) fresh.events(t);

  fresh.dispatch(move(115, 65));
  EXPECT_EQ(trace(fresh, A), "enter(5,5)");
  fresh.dispatch(move(105, 55));
  EXPECT_EQ(trace(fresh, B), "enter(5,5)");
  fresh.dispatch(move(5, 5));
  EXPECT_EQ(trace(fresh, C), "enter(5,5)");
}

TEST_F(RouterTest, TabMovesTheKeyFocusAndCountsAlways) {
  EXPECT_TRUE(r.dispatch(key(Key::Tab)));
  EXPECT_TRUE(r.focused(A));
  EXPECT_EQ(trace(r, A), "focus+");
  EXPECT_TRUE(r.dispatch(key(Key::Tab)));
  EXPECT_EQ(trace(r, A), "focus-");
  EXPECT_EQ(trace(r, B), "focus+");
  EXPECT_TRUE(r.dispatch(key(Key::Tab)));  // wraps round
  EXPECT_TRUE(r.focused(A));
  EXPECT_TRUE(r.dispatch(key(Key::Tab, true, Modifiers::Shift)));  // backwards, wrapping
  EXPECT_TRUE(r.focused(B));
  EXPECT_FALSE(r.focused(A));

  Router none;  // no key handler at all: Tab still counts
  EXPECT_TRUE(none.dispatch(key(Key::Tab)));
}

TEST_F(RouterTest, KeysGoToTheFocusedHandlerElseToWhoAsksElseToTheFirst) {
  // Nobody focused: Enter goes to B, which asks for it; Space to A, the first key handler.
  EXPECT_TRUE(r.dispatch(key(Key::Enter)));
  EXPECT_TRUE(r.dispatch(key(Key::Space)));
  EXPECT_EQ(trace(r, A), "key:Space+");
  EXPECT_EQ(trace(r, B), "key:Enter+");
  // A focused and asking for Enter takes it before B.
  OpList list;
  list.add(KeyHandlerOp{A, keyBit(Key::Enter)});
  list.add(KeyHandlerOp{B, keyBit(Key::Enter)});
  list.add(FocusRequestOp{A});
  EXPECT_TRUE(r.frame(list));  // the focus request moved the focus
  EXPECT_EQ(trace(r, A), "focus+");
  EXPECT_TRUE(r.dispatch(key(Key::Enter, false)));
  EXPECT_EQ(trace(r, A), "key:Enter-");
  EXPECT_EQ(trace(r, B), "");
  // The same request again changes nothing.
  EXPECT_FALSE(r.frame(list));
}

TEST_F(RouterTest, WindowLosingFocusTakesTheKeyFocus) {
  r.dispatch(key(Key::Tab));
  r.events(A);
  EXPECT_FALSE(r.dispatch(RawFocus{true}));
  EXPECT_TRUE(r.dispatch(RawFocus{false}));
  EXPECT_EQ(trace(r, A), "focus-");
  EXPECT_FALSE(r.focused(A));
  EXPECT_FALSE(r.dispatch(RawFocus{false}));
}

TEST_F(RouterTest, HandlersThatAreGoneGetNothing) {
  r.dispatch(key(Key::Tab));  // A focused
  r.dispatch(move(10, 10));   // A entered
  OpList onlyB;
  onlyB.add(PointerHandlerOp{B, {{100, 0}, {200, 100}}, kButtonKinds});
  onlyB.add(KeyHandlerOp{B, 0});
  EXPECT_FALSE(r.frame(onlyB));
  EXPECT_FALSE(r.focused(A));
  EXPECT_EQ(trace(r, A), "");
  // Keys now fall to B, the list's only key handler.
  EXPECT_TRUE(r.dispatch(key(Key::Tab, false)));
  EXPECT_EQ(trace(r, B), "key:Tab-");
}

TEST_F(RouterTest, EventsNobodyReadAreDroppedWithTheNextList) {
  r.dispatch(move(10, 10));
  r.frame(ops);  // the layout before it did not read A's enter
  EXPECT_EQ(trace(r, A), "");
}

}  // namespace
}  // namespace ui::input
