#pragma once
// The operation lists that every renderer must draw alike: the program's own frame (greeting and
// Connect button, recorded as the program records it, with the button plain, hovered and pressed),
// the greeting alone (the button covers it in the program)
// and a small board of shapes that exercises every path of the batches: opaque and translucent
// interiors, rounded corners, discs, rectangular and rounded clips, offsets, partial pixels.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "input/router.h"
#include "ui/button.h"
#include "ui/clickable.h"
#include "ui/font.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/ops.h"
#include "ui/shaper.h"
#include "ui/theme.h"
#include "ui/unit.h"

namespace ui::test {

struct Scene {
  std::string name;  // also the reference image's file name, without ".png"
  Size size;
  std::shared_ptr<OpList> ops;
};

namespace scene_detail {

inline std::shared_ptr<Shaper> shaper() {
  static std::shared_ptr<Shaper> s = std::make_shared<Shaper>(withCollection(builtinCollection()));
  return s;
}

enum class Pointer { Away, Over, Pressed };

// The program's frame after the pointer did what `pointer` says, laid out as the program does; or,
// without the button that covers it there, the greeting alone.
inline Scene programFrame(const char* name, Pointer pointer, bool withButton = true) {
  using namespace std::chrono_literals;
  constexpr Size client{800, 600};
  Theme th = newTheme();
  th.shaper = shaper();
  auto ops = std::make_shared<OpList>();
  Clickable connectButton;
  input::Router router;
  const Time start = Time{} + 1h;
  auto record = [&](Time now) {
    ops->reset();
    Context gtx;
    gtx.constraints = {client, client};
    gtx.metric = metricForDpi(96);
    gtx.queue = &router;
    gtx.now = now;
    gtx.ops = ops.get();
    LabelStyle l = h1(th, "vurel gets an UI?\nFrame 0");
    l.color = Color{127, 0, 0, 255};
    l.alignment = Alignment::Middle;
    l.layout(gtx);
    if (withButton) button(th, connectButton, "Connect").layout(gtx);
    router.frame(*ops);
  };
  record(start);
  Time now = start;
  if (pointer != Pointer::Away) {
    now += 16ms;
    input::RawPointer move;
    move.kind = input::PointerKind::Move;
    move.position = {400, 460};
    move.time = now;
    router.dispatch(move);
    record(now);
  }
  if (pointer == Pointer::Pressed) {
    input::RawPointer press;
    press.kind = input::PointerKind::Press;
    press.position = {400, 460};
    press.button = input::Buttons::Primary;
    press.buttons = input::Buttons::Primary;
    press.time = now;
    router.dispatch(press);
    // Part way into the press ink's growth.
    record(now + 120ms);
  }
  return {name, client, ops};
}

inline Scene shapes() {
  auto ops = std::make_shared<OpList>();
  OpList& o = *ops;
  o.add(FillRRectOp{{{0, 0}, {160, 120}}, 0, Color{240, 236, 220, 255}});
  o.add(FillRRectOp{{{8.5f, 8.25f}, {70.5f, 50.75f}}, 9, Color{63, 81, 181, 255}});
  o.add(FillRRectOp{{{40, 30}, {120, 80}}, 12, Color{200, 30, 30, 128}});
  o.add(FillCircleOp{{118.3f, 32.6f}, 22.4f, Color{20, 140, 60, 200}});
  o.add(FillRRectOp{{{4, 90}, {60, 116}}, 0, Color{0, 0, 0, 40}});
  // Shapes cut by a rectangular clip with fractional edges, under an offset.
  o.add(OffsetOp{{70, 86}});
  o.add(ClipRectOp{{{0.5f, 0.5f}, {40.5f, 30.25f}}});
  o.add(FillCircleOp{{20, 15}, 24, Color{250, 180, 0, 255}});
  o.add(PopOp{});
  // A rounded clip, like the button's, around a disc and a translucent bar.
  o.add(ClipRRectOp{{{44, 0}, {86, 30}}, 8});
  o.add(FillRRectOp{{{40, -4}, {90, 34}}, 0, Color{30, 30, 30, 255}});
  o.add(FillCircleOp{{60, 14}, 11, Color{255, 255, 255, 90}});
  o.add(FillRRectOp{{{44, 20}, {86, 24}}, 0, Color{0, 200, 255, 160}});
  o.add(PopOp{});
  o.add(PopOp{});
  return {"shapes", {160, 120}, ops};
}

}  // namespace scene_detail

inline std::vector<Scene> scenes() {
  using scene_detail::Pointer;
  return {scene_detail::shapes(), scene_detail::programFrame("greeting", Pointer::Away, false),
          scene_detail::programFrame("program-plain", Pointer::Away),
          scene_detail::programFrame("program-hovered", Pointer::Over),
          scene_detail::programFrame("program-pressed", Pointer::Pressed)};
}

}  // namespace ui::test
