/*
 * Turns Win32 mouse and keyboard messages into router records: modifier flags and button bits are
 * built from their Win32 forms, and pointerOf and keyOf pick the record's kind by message,
 * yielding nothing for any other message.
 */
#include "app/win32/input_map.h"

#include <utility>

namespace ui::win32 {

using input::Buttons;
using input::Key;
using input::Modifiers;
using input::PointerKind;
using input::RawPointer;

input::Modifiers modifiersOf(HeldModifiers held) {
  // Each held modifier adds its flag, starting from none.
  Modifiers m = Modifiers::None;
  if (held.shift) m = m | Modifiers::Shift;
  if (held.ctrl) m = m | Modifiers::Ctrl;
  if (held.alt) m = m | Modifiers::Alt;
  if (held.super) m = m | Modifiers::Super;
  return m;
}

input::Buttons buttonsOf(WPARAM keyState) {
  Buttons b = Buttons::None;
  // Only left, right and middle count; the other MK_ bits are ignored.
  if (keyState & MK_LBUTTON) b = b | Buttons::Primary;
  if (keyState & MK_RBUTTON) b = b | Buttons::Secondary;
  if (keyState & MK_MBUTTON) b = b | Buttons::Tertiary;
  return b;
}

// Five virtual keys have a Key of their own; every other code maps to Unknown.
input::Key keyOf(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB: return Key::Tab;
    case VK_RETURN: return Key::Enter;
    case VK_SPACE: return Key::Space;
    case VK_ESCAPE: return Key::Escape;
    case VK_F10: return Key::F10;
    default: return Key::Unknown;
  }
}

namespace {

// The button a press or release message is about.
std::optional<std::pair<Buttons, bool>> buttonMessage(UINT message) {
  // The flag is true for a press, false for a release.
  switch (message) {
    case WM_LBUTTONDOWN: return std::pair{Buttons::Primary, true};
    case WM_LBUTTONUP: return std::pair{Buttons::Primary, false};
    case WM_RBUTTONDOWN: return std::pair{Buttons::Secondary, true};
    case WM_RBUTTONUP: return std::pair{Buttons::Secondary, false};
    case WM_MBUTTONDOWN: return std::pair{Buttons::Tertiary, true};
    case WM_MBUTTONUP: return std::pair{Buttons::Tertiary, false};
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<RawPointer> pointerOf(UINT message, WPARAM wParam, POINT at, HeldModifiers held, Time now) {
  RawPointer p;
  p.position = PointF{float(at.x), float(at.y)};
  p.modifiers = modifiersOf(held);
  p.time = now;
  // Button messages are matched first, so the switch below sees only the rest.
  if (auto button = buttonMessage(message)) {
    p.kind = button->second ? PointerKind::Press : PointerKind::Release;
    p.button = button->first;
    // The key state of a button message is already the one after it.
    p.buttons = buttonsOf(GET_KEYSTATE_WPARAM(wParam));
    return p;
  }
  switch (message) {
    case WM_MOUSEMOVE:
      p.kind = PointerKind::Move;
      p.buttons = buttonsOf(GET_KEYSTATE_WPARAM(wParam));
      return p;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      p.kind = PointerKind::Scroll;
      p.buttons = buttonsOf(GET_KEYSTATE_WPARAM(wParam));
      // WHEEL_DELTA is 120, so a delta of 240 is two notches and 60 is half of one.
      float notches = float(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
      // A wheel turned away from the user scrolls up; a tilt to the right scrolls right.
      p.scroll = message == WM_MOUSEWHEEL ? PointF{0, -notches} : PointF{notches, 0};
      return p;
    }
    // Cancel sets no buttons or scroll.
    case WM_CANCELMODE: p.kind = PointerKind::Cancel; return p;
    default: return std::nullopt;
  }
}

// Down and system-down messages are presses; up and system-up messages are releases.
std::optional<input::RawKey> keyOf(UINT message, WPARAM wParam, HeldModifiers held) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return input::RawKey{keyOf(wParam), true, modifiersOf(held)};
    case WM_KEYUP:
    case WM_SYSKEYUP: return input::RawKey{keyOf(wParam), false, modifiersOf(held)};
    default: return std::nullopt;
  }
}

}  // namespace ui::win32
