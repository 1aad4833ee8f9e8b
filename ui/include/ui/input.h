#pragma once
// Input as widgets see it: events addressed to a handler tag, read from the frame's queue.
#include <chrono>
#include <cstdint>
#include <span>
#include <variant>

#include "ui/geometry.h"

namespace ui {

using Time = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

namespace input {

// Identifies an input handler across frames: the address of the widget state that registered it.
using Tag = const void*;

enum class Modifiers : std::uint8_t { None = 0, Shift = 1, Ctrl = 2, Alt = 4, Super = 8 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) {
  return Modifiers(std::uint8_t(a) | std::uint8_t(b));
}
constexpr bool has(Modifiers set, Modifiers m) { return (std::uint8_t(set) & std::uint8_t(m)) != 0; }

enum class Buttons : std::uint8_t { None = 0, Primary = 1, Secondary = 2, Tertiary = 4 };
constexpr Buttons operator|(Buttons a, Buttons b) { return Buttons(std::uint8_t(a) | std::uint8_t(b)); }
constexpr bool has(Buttons set, Buttons b) { return (std::uint8_t(set) & std::uint8_t(b)) != 0; }

enum class PointerKind : std::uint8_t { Press, Release, Move, Drag, Enter, Leave, Cancel, Scroll };
// Which pointer events a handler asks for, as a bit set of PointerKind.
using PointerKinds = std::uint16_t;
constexpr PointerKinds kindBit(PointerKind k) { return PointerKinds(1u << unsigned(k)); }

enum class Source : std::uint8_t { Mouse, Touch };

struct PointerEvent {
  PointerKind kind = PointerKind::Move;
  Source source = Source::Mouse;
  PointF position;          // in the handler's coordinates, pixels
  Buttons buttons = Buttons::None;  // buttons held after the event (for a press: including the new one)
  Modifiers modifiers = Modifiers::None;
  Time time;
  PointF scroll;            // Scroll only
};

enum class Key : std::uint8_t { Unknown, Enter, Space, Tab, Escape, F10 };
// A bit set of Key, for what a key handler asks for.
using KeySet = std::uint32_t;
constexpr KeySet keyBit(Key k) { return KeySet(1u << unsigned(k)); }

struct KeyEvent {
  Key key = Key::Unknown;
  bool pressed = true;      // false: released
  Modifiers modifiers = Modifiers::None;
};

struct FocusEvent {
  bool focused = false;
};

using Event = std::variant<PointerEvent, KeyEvent, FocusEvent>;

// What a frame's widgets read their input from. Valid for the duration of the frame's layout.
class Queue {
 public:
  virtual ~Queue() = default;
  // The events that the router handed to `tag` since the tag last read them, in order.
  virtual std::span<const Event> events(Tag tag) = 0;
  // Whether `tag` holds the key focus.
  virtual bool focused(Tag tag) const = 0;
};

}  // namespace input
}  // namespace ui
