/*
 * Translates X11 events and state masks into the toolkit's input types. modifiersOf and buttonsOf
 * read an X state mask, and at() builds a RawPointer from position, mask and time. pointerOf sorts
 * button, motion and crossing events into presses, releases, moves, scrolls, leaves and cancels,
 * and yields nothing for any event it does not map. keyOf maps a few keysyms to keys and builds a
 * RawKey from a key event.
 */
#include "app/x11/input_map.h"

#include <X11/keysym.h>

namespace ui::x11 {

using input::Buttons;
using input::Key;
using input::Modifiers;
using input::PointerKind;
using input::RawPointer;

input::Modifiers modifiersOf(unsigned state) {
  Modifiers m = Modifiers::None;
  if (state & ShiftMask) m = m | Modifiers::Shift;
  if (state & ControlMask) m = m | Modifiers::Ctrl;
  if (state & Mod1Mask) m = m | Modifiers::Alt;
  if (state & Mod4Mask) m = m | Modifiers::Super;
  return m;
}

input::Buttons buttonsOf(unsigned state) {
  Buttons b = Buttons::None;
  if (state & Button1Mask) b = b | Buttons::Primary;
  // X's button 2 maps to Tertiary and button 3 to Secondary; buttonOf and maskOf keep the same
  // pairing.
  if (state & Button2Mask) b = b | Buttons::Tertiary;
  if (state & Button3Mask) b = b | Buttons::Secondary;
  return b;
}

namespace {

Buttons buttonOf(unsigned button) {
  switch (button) {
    case Button1: return Buttons::Primary;
    case Button2: return Buttons::Tertiary;
    case Button3: return Buttons::Secondary;
    default: return Buttons::None;
  }
}

unsigned maskOf(unsigned button) {
  switch (button) {
    case Button1: return Button1Mask;
    case Button2: return Button2Mask;
    case Button3: return Button3Mask;
    default: return 0;
  }
}

// Buttons 4 to 7 are wheel clicks of one step each: 4 gives y -1, 5 gives y +1, 6 gives x -1 and 7
// gives x +1.
std::optional<PointF> wheelStep(unsigned button) {
  switch (button) {
    case 4: return PointF{0, -1};
    case 5: return PointF{0, 1};
    case 6: return PointF{-1, 0};
    case 7: return PointF{1, 0};
    default: return std::nullopt;
  }
}

RawPointer at(PointerKind kind, int x, int y, unsigned state, Time now) {
  RawPointer p;
  p.kind = kind;
  p.position = PointF{float(x), float(y)};
  p.buttons = buttonsOf(state);
  p.modifiers = modifiersOf(state);
  p.time = now;
  return p;
}

}  // namespace

// Only these keysyms are known: keypad Enter and Space count as the main keys, and ISO_Left_Tab
// counts as Tab; every other keysym is Unknown.
input::Key keyOf(KeySym sym) {
  switch (sym) {
    case XK_Tab:
    case XK_ISO_Left_Tab: return Key::Tab;
    case XK_Return:
    case XK_KP_Enter: return Key::Enter;
    case XK_space:
    case XK_KP_Space: return Key::Space;
    case XK_Escape: return Key::Escape;
    case XK_F10: return Key::F10;
    default: return Key::Unknown;
  }
}

std::optional<RawPointer> pointerOf(const XEvent& e, Time now) {
  switch (e.type) {
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = e.xbutton;
      bool press = e.type == ButtonPress;
      if (auto step = wheelStep(b.button)) {
        // A wheel click scrolls once, at its press; its release yields nothing.
        if (!press) return std::nullopt;
        RawPointer p = at(PointerKind::Scroll, b.x, b.y, b.state, now);
        p.scroll = *step;
        return p;
      }
      Buttons button = buttonOf(b.button);
      // Buttons above 7 and button 0 have no mapping and are dropped.
      if (button == Buttons::None) return std::nullopt;
      // The state mask is from before the event: add or take away the button itself.
      unsigned after = press ? (b.state | maskOf(b.button)) : (b.state & ~maskOf(b.button));
      // For example, pressing button 1 with the mask showing only button 3 gives
      // Primary|Secondary, and releasing button 1 with the mask showing only button 1 gives None.
      RawPointer p = at(press ? PointerKind::Press : PointerKind::Release, b.x, b.y, after, now);
      p.modifiers = modifiersOf(b.state);
      p.button = button;
      return p;
    }
    case MotionNotify: return at(PointerKind::Move, e.xmotion.x, e.xmotion.y, e.xmotion.state, now);
    case EnterNotify:
      // Crossings caused by a grab or an ungrab are not pointer movement; a normal enter reports a
      // move to the entry point.
      if (e.xcrossing.mode != NotifyNormal) return std::nullopt;
      return at(PointerKind::Move, e.xcrossing.x, e.xcrossing.y, e.xcrossing.state, now);
    case LeaveNotify:
      // Another client's grab takes the pointer away: a cancel. Otherwise the pointer went out
      // of the window (not merely into a child of ours), which must end any hover.
      if (e.xcrossing.mode == NotifyGrab)
        return at(PointerKind::Cancel, e.xcrossing.x, e.xcrossing.y, e.xcrossing.state, now);
      if (e.xcrossing.mode != NotifyNormal || e.xcrossing.detail == NotifyInferior) return std::nullopt;
      return at(PointerKind::Leave, e.xcrossing.x, e.xcrossing.y, e.xcrossing.state, now);
    default: return std::nullopt;
  }
}

input::RawKey keyOf(const XKeyEvent& e, KeySym sym) {
  // Any event type other than KeyPress counts as a release.
  return input::RawKey{keyOf(sym), e.type == KeyPress, modifiersOf(e.state)};
}

}  // namespace ui::x11
