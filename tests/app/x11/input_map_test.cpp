// X input in the router's terms.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "app/x11/input_map.h"

namespace {

using ui::input::Buttons;
using ui::input::Key;
using ui::input::Modifiers;
using ui::input::PointerKind;

// Builds a zero-filled event with only the button fields set. Its default position of 10,20 is
// what ButtonMapping expects back as the pointer position, so every case there is checked against
// it.
XEvent button(int type, unsigned which, unsigned state, int x = 10, int y = 20) {
  XEvent e{};
  e.type = type;
  e.xbutton.button = which;
  e.xbutton.state = state;
  e.xbutton.x = x;
  e.xbutton.y = y;
  return e;
}

// The state field is the mask X reports from before the event, while held is what the mapping must
// report after it. For example, leftRelease starts from Button1Mask and must end at None.
struct ButtonCase {
  const char* name;
  int type;
  unsigned button, state;
  PointerKind kind;
  Buttons changed, held;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class ButtonMapping : public testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonMapping, GivesTheButtonAndWhatIsHeldAfterwards) {
  const ButtonCase& c = GetParam();
  auto p = ui::x11::pointerOf(button(c.type, c.button, c.state), ui::Time{});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, c.kind);
  EXPECT_EQ(p->button, c.changed);
  EXPECT_EQ(p->buttons, c.held);
  EXPECT_EQ(p->position, (ui::PointF{10, 20}));
}

// Button2 maps to Tertiary and Button3 to Secondary, so the X numbering is not the order of the
// flags. In rightWhileLeftHeld, the prior Button1Mask plus the Button3 press gives Primary |
// Secondary.
INSTANTIATE_TEST_SUITE_P(
    InputMap, ButtonMapping,
    testing::Values(
        ButtonCase{"leftPress", ButtonPress, Button1, 0, PointerKind::Press, Buttons::Primary, Buttons::Primary},
        ButtonCase{"middlePress", ButtonPress, Button2, 0, PointerKind::Press, Buttons::Tertiary, Buttons::Tertiary},
        ButtonCase{"rightPress", ButtonPress, Button3, 0, PointerKind::Press, Buttons::Secondary, Buttons::Secondary},
        ButtonCase{"rightWhileLeftHeld", ButtonPress, Button3, Button1Mask, PointerKind::Press, Buttons::Secondary,
                   Buttons::Primary | Buttons::Secondary},
        ButtonCase{"leftRelease", ButtonRelease, Button1, Button1Mask, PointerKind::Release, Buttons::Primary,
                   Buttons::None},
        ButtonCase{"leftReleaseRightHeld", ButtonRelease, Button1, Button1Mask | Button3Mask, PointerKind::Release,
                   Buttons::Primary, Buttons::Secondary}),
    [](const auto& info) { return std::string(info.param.name); });

// Buttons 4 to 7 are the wheel, and scroll is the step for one notch: negative y for 4, positive y
// for 5, negative x for 6 and positive x for 7.
struct WheelCase {
  unsigned button;
  ui::PointF scroll;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const WheelCase& c, std::ostream* out) { *out << "button " << c.button; }

class Wheel : public testing::TestWithParam<WheelCase> {};

// Only the press counts as the notch, with nothing held; the matching release must give no event
// at all, so a notch yields exactly one pointer event.
TEST_P(Wheel, APressIsOneNotchAndItsReleaseIsNothing) {
  auto p = ui::x11::pointerOf(button(ButtonPress, GetParam().button, 0), ui::Time{});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, PointerKind::Scroll);
  EXPECT_EQ(p->scroll, GetParam().scroll);
  EXPECT_EQ(p->buttons, Buttons::None);
  EXPECT_FALSE(ui::x11::pointerOf(button(ButtonRelease, GetParam().button, 0), ui::Time{}));
}

INSTANTIATE_TEST_SUITE_P(InputMap, Wheel,
                         testing::Values(WheelCase{4, {0, -1}}, WheelCase{5, {0, 1}}, WheelCase{6, {-1, 0}},
                                         WheelCase{7, {1, 0}}));

// Buttons past the wheel's 7 give no pointer event, on press or on release.
TEST(InputMap, OtherButtonsAreNothing) {
  EXPECT_FALSE(ui::x11::pointerOf(button(ButtonPress, 8, 0), ui::Time{}));
  EXPECT_FALSE(ui::x11::pointerOf(button(ButtonRelease, 9, 0), ui::Time{}));
}

// One state mask carries both a button and a modifier, and the mapping must split it: Button1Mask
// goes into buttons and ShiftMask into modifiers.
TEST(InputMap, MotionIsAMoveWithTheButtonsHeld) {
  XEvent e{};
  e.type = MotionNotify;
  e.xmotion.x = 5;
  e.xmotion.y = 6;
  e.xmotion.state = Button1Mask | ShiftMask;
  auto p = ui::x11::pointerOf(e, ui::Time{});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, PointerKind::Move);
  EXPECT_EQ(p->buttons, Buttons::Primary);
  EXPECT_EQ(p->modifiers, Modifiers::Shift);
  EXPECT_EQ(p->position, (ui::PointF{5, 6}));
}

// The same event is reused and changed field by field, so each step inherits the type, mode and
// detail set before it; the first leave still has mode NotifyNormal.
TEST(InputMap, CrossingsMoveLeaveOrCancel) {
  XEvent e{};
  e.xcrossing.x = 3;
  e.xcrossing.y = 4;
  e.type = EnterNotify;
  e.xcrossing.mode = NotifyNormal;
  auto enter = ui::x11::pointerOf(e, ui::Time{});
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->kind, PointerKind::Move);  // the pointer is now here
  e.type = LeaveNotify;
  e.xcrossing.detail = NotifyAncestor;
  auto left = ui::x11::pointerOf(e, ui::Time{});
  ASSERT_TRUE(left);
  EXPECT_EQ(left->kind, PointerKind::Leave);
  // Into a child window of ours, or the end of a grab: the pointer has not gone anywhere.
  e.xcrossing.detail = NotifyInferior;
  EXPECT_FALSE(ui::x11::pointerOf(e, ui::Time{}));
  e.xcrossing.detail = NotifyAncestor;
  e.xcrossing.mode = NotifyUngrab;
  EXPECT_FALSE(ui::x11::pointerOf(e, ui::Time{}));
  // With the same NotifyAncestor detail that gave Leave above, a crossing caused by a grab gives
  // Cancel instead.
  e.xcrossing.mode = NotifyGrab;
  auto grabbed = ui::x11::pointerOf(e, ui::Time{});
  ASSERT_TRUE(grabbed);
  EXPECT_EQ(grabbed->kind, PointerKind::Cancel);
}

struct KeyCase {
  KeySym sym;
  Key key;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const KeyCase& c, std::ostream* out) { *out << "keysym " << c.sym; }

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, MapByUnshiftedKeysym) { EXPECT_EQ(ui::x11::keyOf(GetParam().sym), GetParam().key); }

// ISO_Left_Tab and the keypad's Enter fold into Tab and Enter, while a letter and a bare Shift key
// come out as Unknown.
INSTANTIATE_TEST_SUITE_P(InputMap, Keys,
                         testing::Values(KeyCase{XK_Tab, Key::Tab}, KeyCase{XK_ISO_Left_Tab, Key::Tab},
                                         KeyCase{XK_Return, Key::Enter}, KeyCase{XK_KP_Enter, Key::Enter},
                                         KeyCase{XK_space, Key::Space}, KeyCase{XK_Escape, Key::Escape},
                                         KeyCase{XK_F10, Key::F10}, KeyCase{XK_a, Key::Unknown},
                                         KeyCase{XK_Shift_L, Key::Unknown}));

// The key comes from the keysym passed in, pressed from the event type and the modifiers from the
// state, where Mod1Mask is Alt and Mod4Mask is Super; a release with state 0 carries no modifiers.
TEST(InputMap, KeysCarryPressOrReleaseAndModifiers) {
  XKeyEvent k{};
  k.type = KeyPress;
  k.state = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
  ui::input::RawKey press = ui::x11::keyOf(k, XK_Tab);
  EXPECT_EQ(press.key, Key::Tab);
  EXPECT_TRUE(press.pressed);
  EXPECT_EQ(press.modifiers, Modifiers::Shift | Modifiers::Ctrl | Modifiers::Alt | Modifiers::Super);
  k.type = KeyRelease;
  k.state = 0;
  ui::input::RawKey release = ui::x11::keyOf(k, XK_F10);
  EXPECT_FALSE(release.pressed);
  EXPECT_EQ(release.modifiers, Modifiers::None);
}

}  // namespace
