#pragma once
// A button's click state: hover, focus, presses and the clicks its last update found.
//
// It is the identity of the button's input handlers (its address is their tag), and the input
// router refers to it until a later list no longer registers it: keep it alive that long.
#include <vector>

#include "ui/input.h"
#include "ui/layout.h"

namespace ui {

struct Press {
  PointF position;     // whole pixels, in the button's coordinates
  Time start;
  Time end;            // meaningful once ended
  bool ended = false;
  bool cancelled = false;
};

struct Click {
  input::Modifiers modifiers = input::Modifiers::None;
  int numClicks = 1;
};

class Clickable {
 public:
  // Takes the input handed to this state since its last update; drops presses that ended 1 s or
  // more before gtx.now.
  void update(Context& gtx);
  // Registers the pointer and key handlers over `area` into gtx.ops.
  void addInput(Context& gtx, Rect area) const;

  bool hovered() const { return hovered_; }
  bool focused() const { return focused_; }
  bool pressed() const { return pressed_; }
  const std::vector<Press>& history() const { return history_; }
  const std::vector<Click>& clicks() const { return clicks_; }

 private:
  void pointer(const input::PointerEvent& e, Time now);
  void key(const input::KeyEvent& e);
  void focus(const input::FocusEvent& e);

  bool hovered_ = false;
  bool focused_ = false;
  bool pressed_ = false;
  bool keyPressed_ = false;
  bool entered_ = false;       // entered since the pointer was last cancelled
  bool wantsFocus_ = false;    // a mouse press asks for the key focus in the next list
  int pressCount_ = 0;
  Time lastPress_{};
  std::vector<Press> history_;
  std::vector<Click> clicks_;
};

}  // namespace ui
