#include <gtest/gtest.h>

#include "ui/theme.h"

namespace {

// The defaults every widget style starts from; the button and the greeting read these.
TEST(Theme, DefaultsAreTheToolkitsPalette) {
  ui::Theme th = ui::newTheme();
  EXPECT_EQ(th.palette.bg, (ui::Color{255, 255, 255, 255}));
  EXPECT_EQ(th.palette.fg, (ui::Color{0, 0, 0, 255}));
  EXPECT_EQ(th.palette.contrastBg, (ui::Color{63, 81, 181, 255}));
  EXPECT_EQ(th.palette.contrastFg, (ui::Color{255, 255, 255, 255}));
  EXPECT_EQ(th.textSize, 16.0f);
  EXPECT_EQ(th.fingerSize, 38.0f);
  EXPECT_TRUE(th.face.empty());
  ASSERT_NE(th.shaper, nullptr);
}

}  // namespace
