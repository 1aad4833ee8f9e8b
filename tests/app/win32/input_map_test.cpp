// Win32 input messages become the router's events: which button, which buttons stay held, which
// way the wheel scrolls, which keys mean something.
#include <gtest/gtest.h>

#include "app/win32/input_map.h"

namespace {

using ui::PointF;
using ui::input::Buttons;
using ui::input::Key;
using ui::input::Modifiers;
using ui::input::PointerKind;
using ui::win32::HeldModifiers;

// One pointer message: its wParam and the kind, the changed button, the buttons held afterwards
// and the scroll expected of it.
struct PointerCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  PointerKind kind;
  Buttons button;   // the one pressed or released
  Buttons buttons;  // held afterwards
  PointF scroll = {};
};

[[maybe_unused]] void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

class PointerMessages : public testing::TestWithParam<PointerCase> {};

// The point 12,34 must come through unchanged; modifiers and time are left at their defaults.
TEST_P(PointerMessages, BecomeTheRoutersEvents) {
  const PointerCase& c = GetParam();
  auto p = ui::win32::pointerOf(c.message, c.wParam, POINT{12, 34}, HeldModifiers{}, ui::Time{});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->kind, c.kind);
  EXPECT_EQ(p->button, c.button);
  EXPECT_EQ(p->buttons, c.buttons);
  EXPECT_EQ(p->scroll.x, c.scroll.x);
  EXPECT_EQ(p->scroll.y, c.scroll.y);
  EXPECT_EQ(p->position.x, 12);
  EXPECT_EQ(p->position.y, 34);
}

// Packs a wheel delta into the high word and the key flags into the low word, as a Win32 wheel
// message's wParam carries them.
constexpr WPARAM wheel(short delta, WPARAM keys = 0) { return WPARAM(MAKELONG(keys, delta)); }

// The scroll is the delta in notches of 120 with the vertical sign flipped. 120 gives y = -1, -240
// gives 2, and -30 gives 0.25, while a horizontal 120 gives x = 1. "buttons" comes straight from
// the MK_ flags in wParam.
INSTANTIATE_TEST_SUITE_P(
    Win32, PointerMessages,
    testing::Values(
        PointerCase{"left press", WM_LBUTTONDOWN, MK_LBUTTON, PointerKind::Press, Buttons::Primary, Buttons::Primary},
        // A button message's key state is already the one after it.
        PointerCase{"left release, right still held", WM_LBUTTONUP, MK_RBUTTON, PointerKind::Release,
                    Buttons::Primary, Buttons::Secondary},
        PointerCase{"right press", WM_RBUTTONDOWN, MK_RBUTTON, PointerKind::Press, Buttons::Secondary,
                    Buttons::Secondary},
        PointerCase{"middle release", WM_MBUTTONUP, 0, PointerKind::Release, Buttons::Tertiary, Buttons::None},
        PointerCase{"move, two held", WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON, PointerKind::Move, Buttons::None,
                    Buttons::Primary | Buttons::Tertiary},
        PointerCase{"wheel away from the user", WM_MOUSEWHEEL, wheel(120), PointerKind::Scroll, Buttons::None,
                    Buttons::None, PointF{0, -1}},
        PointerCase{"wheel two notches towards the user", WM_MOUSEWHEEL, wheel(-240), PointerKind::Scroll,
                    Buttons::None, Buttons::None, PointF{0, 2}},
        PointerCase{"fine wheel", WM_MOUSEWHEEL, wheel(-30, MK_LBUTTON), PointerKind::Scroll, Buttons::None,
                    Buttons::Primary, PointF{0, 0.25f}},
        PointerCase{"tilt right", WM_MOUSEHWHEEL, wheel(120), PointerKind::Scroll, Buttons::None, Buttons::None,
                    PointF{1, 0}},
        PointerCase{"cancel mode", WM_CANCELMODE, 0, PointerKind::Cancel, Buttons::None, Buttons::None}));

// Keyboard, character, paint and X-button messages give no pointer event at all.
TEST(PointerMessages, OthersAreNoPointerEvent) {
  for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CHAR), UINT(WM_PAINT), UINT(WM_XBUTTONDOWN)})
    EXPECT_FALSE(ui::win32::pointerOf(message, 0, POINT{}, HeldModifiers{}, ui::Time{})) << message;
}

// Shift and alt held become the matching Modifiers flags, combined.
TEST(PointerMessages, CarryTheHeldModifiers) {
  auto p = ui::win32::pointerOf(WM_LBUTTONDOWN, MK_LBUTTON, POINT{}, HeldModifiers{.shift = true, .alt = true},
                                ui::Time{});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->modifiers, Modifiers::Shift | Modifiers::Alt);
}

// One key message: its virtual key, the Key expected and whether it counts as a press.
struct KeyCase {
  UINT message;
  WPARAM virtualKey;
  Key key;
  bool pressed;
};

// Keys without a meaning here, such as 'A' and F4, still give a key event, with Key::Unknown.
// WM_CHAR gives no key event at all.
TEST(KeyMessages, BecomeTheRoutersKeys) {
  const KeyCase cases[] = {
      {WM_KEYDOWN, VK_TAB, Key::Tab, true},
      {WM_KEYUP, VK_RETURN, Key::Enter, false},
      {WM_KEYDOWN, VK_SPACE, Key::Space, true},
      {WM_KEYDOWN, VK_ESCAPE, Key::Escape, true},
      // F10 arrives as a system key; it reaches the router like any other.
      {WM_SYSKEYDOWN, VK_F10, Key::F10, true},
      {WM_SYSKEYUP, VK_F10, Key::F10, false},
      {WM_KEYDOWN, 'A', Key::Unknown, true},
      {WM_SYSKEYDOWN, VK_F4, Key::Unknown, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "message " << c.message << " key " << c.virtualKey);
    // Ctrl is held in every case, so each event must carry Modifiers::Ctrl whatever the key.
    auto k = ui::win32::keyOf(c.message, c.virtualKey, HeldModifiers{.ctrl = true});
    ASSERT_TRUE(k);
    EXPECT_EQ(k->key, c.key);
    EXPECT_EQ(k->pressed, c.pressed);
    EXPECT_EQ(k->modifiers, Modifiers::Ctrl);
  }
  EXPECT_FALSE(ui::win32::keyOf(WM_CHAR, 'a', HeldModifiers{}));
}

}  // namespace
