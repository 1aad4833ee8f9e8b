// Reading the display's DPI from the X resource database.
#include <gtest/gtest.h>

#include "app/x11/resources.h"

#include <optional>
#include <string>

namespace {

// Each case is one resource string and the value xftDpi must return, with nullopt where no usable
// number is found.
struct DpiCase {
  const char* name;
  std::string resources;
  std::optional<float> dpi;  // what the resources publish
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const DpiCase& c, std::ostream* out) { *out << c.name; }

class DisplayDpi : public testing::TestWithParam<DpiCase> {};

// The input is the resource text itself, read line by line, so no display is needed.
TEST_P(DisplayDpi, IsTheLastXftDpiThatIsANumber) { EXPECT_EQ(ui::x11::xftDpi(GetParam().resources), GetParam().dpi); }

// Spaces around the name, colon and value and a trailing carriage return are skipped. The last
// Xft.dpi line decides even when it is garbage, so lastIsGarbage gives nullopt rather than the
// earlier 120. 1e30 fits a float but 1e40 does not, and the name must match exactly, neither
// Xft.dpix nor XXft.dpi.
INSTANTIATE_TEST_SUITE_P(
    Resources, DisplayDpi,
    testing::Values(DpiCase{"none", "", std::nullopt}, DpiCase{"set", "Xft.dpi:\t120\n", 120},
                    DpiCase{"amongOthers", "Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
                    DpiCase{"spaces", "  Xft.dpi :   192  \n", 192}, DpiCase{"fraction", "Xft.dpi:\t98.5", 98.5f},
                    DpiCase{"crlf", "Xft.dpi:\t120\r\n", 120},
                    DpiCase{"lastWins", "Xft.dpi:\t120\nXft.dpi:\t144\n", 144},
                    // Numbers are read as they are; the window core judges their range.
                    DpiCase{"zero", "Xft.dpi:\t0\n", 0}, DpiCase{"negative", "Xft.dpi:\t-5\n", -5},
                    DpiCase{"huge", "Xft.dpi:\t1e30\n", 1e30f},
                    DpiCase{"tooLargeForAFloat", "Xft.dpi:\t1e40\n", std::nullopt},
                    DpiCase{"garbage", "Xft.dpi:\tlarge\n", std::nullopt},
                    DpiCase{"trailingGarbage", "Xft.dpi:\t120px\n", std::nullopt},
                    DpiCase{"lastIsGarbage", "Xft.dpi:\t120\nXft.dpi:\tlarge\n", std::nullopt},
                    DpiCase{"empty", "Xft.dpi:\n", std::nullopt},
                    DpiCase{"otherName", "Xft.dpix:\t120\nXXft.dpi:\t120\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
