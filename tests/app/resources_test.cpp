// Reading the display's DPI from the X resource database.
#include <gtest/gtest.h>

#include "app/x11/resources.h"

namespace {

struct DpiCase {
  const char* name;
  std::string resources;
  float dpi;  // what the window uses
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.name; }

class DisplayDpi : public testing::TestWithParam<DpiCase> {};

TEST_P(DisplayDpi, IsXftDpiElse96) { EXPECT_EQ(ui::x11::displayDpi(GetParam().resources), GetParam().dpi); }

INSTANTIATE_TEST_SUITE_P(
    Resources, DisplayDpi,
    testing::Values(DpiCase{"none", "", 96}, DpiCase{"set", "Xft.dpi:\t120\n", 120},
                    DpiCase{"amongOthers", "Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
                    DpiCase{"spaces", "  Xft.dpi :   192  \n", 192}, DpiCase{"fraction", "Xft.dpi:\t98.5", 98.5f},
                    DpiCase{"crlf", "Xft.dpi:\t120\r\n", 120},
                    DpiCase{"lastWins", "Xft.dpi:\t120\nXft.dpi:\t144\n", 144},
                    // 0 is kept: the unit rule turns a factor of 0 into 1, so the window is 800x600.
                    DpiCase{"zero", "Xft.dpi:\t0\n", 0}, DpiCase{"negative", "Xft.dpi:\t-5\n", 96},
                    DpiCase{"garbage", "Xft.dpi:\tlarge\n", 96}, DpiCase{"trailingGarbage", "Xft.dpi:\t120px\n", 96},
                    DpiCase{"empty", "Xft.dpi:\n", 96}, DpiCase{"infinite", "Xft.dpi:\tinf\n", 96},
                    DpiCase{"otherName", "Xft.dpix:\t120\nXXft.dpi:\t120\n", 96}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
