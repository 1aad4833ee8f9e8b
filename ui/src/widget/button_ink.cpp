#include "widget/button_ink.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace ui::button_ink {

namespace {

constexpr double kGrowSeconds = 0.5;
constexpr double kFadeSeconds = 0.45;
constexpr double kMaxAlpha = 178;  // 255 × 0.7, rounded down
constexpr std::uint8_t kGrey = 204;

double seconds(Duration d) { return std::chrono::duration<double>(d).count(); }

// The eased position, 0 to 1, of a transition `elapsed` seconds into one of `length` seconds.
double eased(double elapsed, double length) {
  const double q = std::clamp(elapsed / length, 0.0, 1.0);
  return q * q * (3 - 2 * q);
}

}  // namespace

Disc at(const Press& press, Time now, Size size) {
  const double sinceStart = seconds(now - press.start);
  const double grown = eased(sinceStart, kGrowSeconds);
  const double fadedIn = eased(sinceStart, kFadeSeconds);
  // The fade-out starts at the release, whatever the fade-in has reached by then.
  double fadedOut = 0;
  bool fading = false;
  if (press.ended) {
    const double fadeOutAt = seconds(press.end - press.start);
    fadedOut = eased(sinceStart - fadeOutAt, kFadeSeconds);
    fading = sinceStart < fadeOutAt + kFadeSeconds;
  }
  const float full = float(std::max(size.w, size.h)) * 2 * 1.4142135f;
  const auto alpha = std::uint8_t(kMaxAlpha * fadedIn * (1 - fadedOut));
  return Disc{
      .diameter = float(full * grown),
      .color = {kGrey, kGrey, kGrey, alpha},
      .animating = sinceStart < kGrowSeconds || fading,
  };
}

}  // namespace ui::button_ink
