/*
 * Tries the back ends in order and returns the first context made; otherwise joins every failure's
 * text into one error.
 */
#include "app/gpu_context.h"

#include <string>

namespace ui::detail {

Result<std::unique_ptr<GpuContext>> newGpuContext(std::span<const GpuBackend> backends) {
  std::string tried;
  for (const GpuBackend& backend : backends) {
    Result<std::unique_ptr<GpuContext>> context = backend();
    if (context) return context;
    // Separator only between entries, so two failures read "a, b".
    if (!tried.empty()) tried += ", ";
    tried += context.error().text;
  }
  return std::unexpected(
      Error{std::string(contextStep) + ": failed to create a GPU device, tried: " + tried});
}

}  // namespace ui::detail
