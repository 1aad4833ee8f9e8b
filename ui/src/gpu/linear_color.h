#pragma once
// Colours as the GPU blends them: linear light, premultiplied by alpha.
#include "ui/geometry.h"

namespace ui::gpu {

struct LinearColor {
  float r = 0, g = 0, b = 0, a = 0;
};

// The linear-light value of one 8-bit sRGB channel (the sRGB transfer function).
float srgbToLinear(std::uint8_t channel);

// The sRGB encoding of a linear-light value in [0, 1] (the inverse transfer function).
float linearToSrgb(float linear);

// An 8-bit sRGB colour with straight alpha, in linear light and premultiplied.
LinearColor premultipliedLinear(Color c);

}  // namespace ui::gpu
