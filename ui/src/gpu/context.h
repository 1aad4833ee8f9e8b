#pragma once
// A window's drawing context on one GPU back end, the renderer that comes with it, and the step
// that picks the back end. The window core sees only this; which graphics API lies beneath is the
// back end's business.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "gpu/renderer.h"
#include "ui/error.h"
#include "ui/geometry.h"

namespace ui::gpu {

class Context {
 public:
  virtual ~Context() = default;
  // Fits the drawing target to the client area; done on repaint frames and the context's first.
  virtual Result<void> fit(Size client) = 0;
  // Makes the context current on the calling thread for drawing.
  virtual Result<void> makeCurrent() = 0;
  // A renderer over this context's device; the context is current when it is called.
  virtual Result<std::unique_ptr<Renderer>> newRenderer() = 0;
  // Shows what was drawn, tied to the display's vertical blank.
  virtual Result<void> present() = 0;
  // The widest and tallest target, in pixels, that the device can draw into; 0 while unknown.
  // A window beyond it would get no picture at all.
  virtual int maxTargetSize() const { return 0; }
};

using Backend = std::function<Result<std::unique_ptr<Context>>()>;

// The context step's name, which begins the texts of its failures.
inline constexpr std::string_view contextStep = "NewContext";
// The same name with a lower-case first letter, for failures found while fitting.
inline constexpr std::string_view contextStepLower = "newContext";

// Tries the back ends in order and keeps the first context made. When none can be made, the error
// lists every back end's failure in the order tried.
Result<std::unique_ptr<Context>> newContext(std::span<const Backend> backends);

}  // namespace ui::gpu
