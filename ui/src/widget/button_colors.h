#pragma once
// The filled button's background colour in each state, derived from its background colour.
#include "ui/geometry.h"

namespace ui::button_colors {

// Perceived brightness, 0 to 255, weighted for sRGB.
int luminance(Color c);
// Lighter for a dark colour, darker for a light one; alpha unchanged.
Color hovered(Color c);
// Greyed towards the colour's luminance and made translucent.
Color disabled(Color c);

// The background for a button that has (or lacks) an input queue and is hovered or focused.
Color background(Color base, bool hasInput, bool hoveredOrFocused);

}  // namespace ui::button_colors
