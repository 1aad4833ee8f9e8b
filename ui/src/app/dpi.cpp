#include "app/dpi.h"

namespace ui::detail {

float usableDpi(std::optional<float> published) {
  if (!published) return defaultDpi;
  float dpi = *published;
  if (dpi == 0) return 0;
  // Written so that NaN fails the test too.
  if (!(dpi >= minDpi && dpi <= maxDpi)) return defaultDpi;
  return dpi;
}

}  // namespace ui::detail
