#pragma once
// X input in the router's terms. Pure functions of the X events, so they are tested without a
// server.
//
//   X                               router
//   ButtonPress/Release 1, 2, 3     Press/Release of Primary, Tertiary (middle), Secondary
//   ButtonPress 4, 5, 6, 7          Scroll by one notch: up, down, left, right (y and x grow
//                                   down and right); their releases are nothing
//   MotionNotify                    Move
//   EnterNotify                     Move to where the pointer came in (a window appearing under a
//                                   resting pointer reports nothing else)
//   LeaveNotify                     nothing: the pointer leaving is not a leave for the router...
//   LeaveNotify by a grab           ...except when another client grabs the pointer: Cancel
//   KeyPress/Release                the key, by its unshifted keysym; keys without a meaning of
//                                   their own are Key::Unknown
#include "app/x11/xlib.h"

#include <optional>

#include "input/router.h"

namespace ui::x11 {

input::Modifiers modifiersOf(unsigned state);
// The buttons that a state mask says are held.
input::Buttons buttonsOf(unsigned state);
input::Key keyOf(KeySym sym);

std::optional<input::RawPointer> pointerOf(const XEvent& e, Time now);
input::RawKey keyOf(const XKeyEvent& e, KeySym sym);

}  // namespace ui::x11
