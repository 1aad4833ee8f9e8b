#pragma once
// A window's drawing context on one GPU back end, and the step that picks the back end.
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "ui/error.h"
#include "ui/geometry.h"

namespace ui::detail {

class GpuContext {
 public:
  virtual ~GpuContext() = default;
  // Fits the drawing target to the client area; done on repaint frames and the context's first.
  virtual Result<void> fit(Size client) = 0;
  // Makes the context current on the calling thread for drawing.
  virtual Result<void> makeCurrent() = 0;
  // Shows what was drawn, tied to the display's vertical blank.
  virtual Result<void> present() = 0;
};

using GpuBackend = std::function<Result<std::unique_ptr<GpuContext>>()>;

// The context step's name, which begins the texts of its failures.
inline constexpr std::string_view contextStep = "NewContext";
// The same name with a lower-case first letter, for failures found while fitting.
inline constexpr std::string_view contextStepLower = "newContext";

// Tries the back ends in order and keeps the first context made. When none can be made, the error
// lists every back end's failure in the order tried.
Result<std::unique_ptr<GpuContext>> newGpuContext(std::span<const GpuBackend> backends);

}  // namespace ui::detail
