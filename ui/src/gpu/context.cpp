/*
 * Tries each back end in turn and returns the first context made; otherwise one error joins every
 * back end's failure text, comma-separated, in the order tried.
 */
#include "gpu/context.h"

#include <string>

namespace ui::gpu {

Result<std::unique_ptr<Context>> newContext(std::span<const Backend> backends) {
  std::string tried;
  for (const Backend& backend : backends) {
    Result<std::unique_ptr<Context>> context = backend();
    if (context) return context;
    if (!tried.empty()) tried += ", ";
    tried += context.error().text;
  }
  return std::unexpected(
      Error{std::string(contextStep) + ": failed to create a GPU device, tried: " + tried});
}

}  // namespace ui::gpu
