// The fatal log's line, byte for byte, and the way it ends the process.
#include <gtest/gtest.h>

#include <ctime>

#include "base/dated_line.h"
#include "ui/log.h"

namespace {

// Fills a std::tm from calendar values; tm_year counts from 1900 and tm_mon from 0, so at(2024, 3,
// 7, 12, 5, 9) stores 124 and 2.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// One case: the text given to fatalLine, the time, and the exact line expected back; name labels
// the case and its generated test name.
struct LineCase {
  const char* name;
  std::string text;
  std::tm time;
  std::string line;
};

// Names the case in test listings.
[[maybe_unused]] void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class FatalLine : public testing::TestWithParam<LineCase> {};

TEST_P(FatalLine, IsHeaderTextAndOneNewline) {
  EXPECT_EQ(ui::fatalLine(GetParam().text, GetParam().time), GetParam().line);
}

// Every field of this time is below ten except the year, so each case also shows the two-digit
// zero padding, as in "03" and "05".
const std::tm noon = at(2024, 3, 7, 12, 5, 9);

// A trailing "\n" is not doubled, but "\r" is kept and gets its own "\n". NUL and 0xff bytes pass
// through, giving 20 header bytes, 4 text bytes and the newline: 25. The year is padded to four
// digits and widens past 9999.
INSTANTIATE_TEST_SUITE_P(
    Log, FatalLine,
    testing::Values(
        LineCase{"plain", "x", noon, "2024/03/07 12:05:09 x\n"},
        // The header keeps its closing space before an empty text.
        LineCase{"empty", "", noon, "2024/03/07 12:05:09 \n"},
        LineCase{"endsWithNewline", "x\n", noon, "2024/03/07 12:05:09 x\n"},
        LineCase{"severalLines", "one\ntwo\nthree", noon, "2024/03/07 12:05:09 one\ntwo\nthree\n"},
        LineCase{"onlyNewline", "\n", noon, "2024/03/07 12:05:09 \n"},
        LineCase{"crlf", "x\r", noon, "2024/03/07 12:05:09 x\r\n"},
        LineCase{"bytesKept", std::string("a\0b\xff", 4), noon, std::string("2024/03/07 12:05:09 a\0b\xff\n", 25)},
        LineCase{"midnight", "x", at(1999, 12, 31, 0, 0, 0), "1999/12/31 00:00:00 x\n"},
        LineCase{"lastSecond", "x", at(2000, 1, 1, 23, 59, 59), "2000/01/01 23:59:59 x\n"},
        LineCase{"shortYearPadded", "x", at(999, 1, 2, 3, 4, 5), "0999/01/02 03:04:05 x\n"},
        LineCase{"fiveDigitYear", "x", at(10000, 1, 2, 3, 4, 5), "10000/01/02 03:04:05 x\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With false as the third argument the header is dropped, but the single-newline rule still holds.
TEST(FatalLineWithoutHeader, IsTheTextAndNewlineAlone) {
  EXPECT_EQ(ui::fatalLine("x", noon, false), "x\n");
  EXPECT_EQ(ui::fatalLine("", noon, false), "\n");
  EXPECT_EQ(ui::fatalLine("x\n", noon, false), "x\n");
}

// What a death test's standard error must hold: the header and then exactly `rest`.
class DatedLine : public testing::MatcherInterface<const std::string&> {
 public:
  explicit DatedLine(std::string rest) : rest_(std::move(rest)) {}
  // The date in the header comes from the clock when the death test runs, so only its shape is
  // checked, followed by the exact rest.
  bool MatchAndExplain(const std::string& out, testing::MatchResultListener*) const override {
    return testsupport::isDatedLine(out, rest_);
  }
  void DescribeTo(std::ostream* os) const override { *os << "a dated line, then \"" << rest_ << '"'; }

 private:
  std::string rest_;
};

// MakeMatcher takes ownership of the DatedLine allocated here.
testing::Matcher<const std::string&> datedLine(std::string rest) {
  return testing::MakeMatcher(new DatedLine(std::move(rest)));
}

// A dated line, "YYYY/MM/DD HH:MM:SS text\n", and status 1.
TEST(FatalDeathTest, WritesTheDatedLineAndExitsWith1) {
  // EXPECT_EXIT runs fatal in a child process, requires exit status 1 and matches what the child
  // wrote to standard error.
  EXPECT_EXIT(ui::fatal(ui::Error{"boom: 0x3001"}), testing::ExitedWithCode(1), datedLine("boom: 0x3001\n"));
}

// An empty error still gives the 20-byte header and then only the newline.
TEST(FatalDeathTest, AnEmptyErrorStillGivesALine) {
  EXPECT_EXIT(ui::fatal(ui::Error{""}), testing::ExitedWithCode(1), datedLine("\n"));
}

}  // namespace
