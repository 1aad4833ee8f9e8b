#pragma once
// Win32 input messages in the router's terms. Pure functions of a message and the modifier keys
// held, so they are tested without a window.
//
//   Win32                                  router
//   WM_L/R/MBUTTONDOWN, ...UP              Press/Release of Primary, Secondary, Tertiary
//   WM_MOUSEMOVE                           Move
//   WM_MOUSEWHEEL, WM_MOUSEHWHEEL          Scroll by the notches turned (120 to a notch); y and x
//                                          grow down and right, so turning up scrolls by -y
//   WM_CANCELMODE                          Cancel
//   WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP        the key, by its virtual-key code; keys without a
//                                          meaning of their own are Key::Unknown
#include <windows.h>

#include <optional>

#include "input/router.h"

namespace ui::win32 {

// `shift`, `ctrl`, `alt`, `super`: whether each is held at the time of the message.
struct HeldModifiers {
  bool shift = false, ctrl = false, alt = false, super = false;
};
input::Modifiers modifiersOf(HeldModifiers held);
// The buttons that a mouse message's key state (MK_*) says are held.
input::Buttons buttonsOf(WPARAM keyState);
input::Key keyOf(WPARAM virtualKey);

// `at`: the pointer's position in client coordinates (wheel messages carry screen coordinates,
// which the caller converts).
std::optional<input::RawPointer> pointerOf(UINT message, WPARAM wParam, POINT at, HeldModifiers held,
                                           Time now);
std::optional<input::RawKey> keyOf(UINT message, WPARAM wParam, HeldModifiers held);

}  // namespace ui::win32
