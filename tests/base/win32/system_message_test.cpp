// The system's message for an error code as failure texts quote it, and the UTF-8/UTF-16 bridge.
#include <windows.h>

#include <gtest/gtest.h>

#include "win32/system_message.h"

namespace {

// Checks that the trailing line break is removed and that the text did not fall back to the
// numbered form.
TEST(SystemMessage, KnownCodeIsTheSystemsTextWithoutTheLineBreak) {
  std::string text = ui::win32::systemMessage(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), '\r');
  EXPECT_EQ(text.find("winapi error"), std::string::npos) << text;
}

// A code with no system text yields "winapi error #" and the code in decimal: 0x20001234 is
// 536875572.
TEST(SystemMessage, CodeWithoutAMessageIsNamedByNumber) {
  EXPECT_EQ(ui::win32::systemMessage(0x20001234), "winapi error #536875572");
}

// The lone 0xff becomes one U+FFFD, and valid UTF-8 comes back unchanged from utf16 then utf8.
TEST(Utf16, InvalidUtf8BecomesReplacementCharactersAndRoundTripsOtherwise) {
  EXPECT_EQ(ui::win32::utf16("caf\xc3\xa9"), L"caf\u00e9");
  EXPECT_EQ(ui::win32::utf16("a\xff" "b"), L"a\ufffd" L"b");
  EXPECT_EQ(ui::win32::utf8(ui::win32::utf16("\xe2\x82\xac 5")), "\xe2\x82\xac 5");
  EXPECT_EQ(ui::win32::utf16(""), L"");
}

}  // namespace
