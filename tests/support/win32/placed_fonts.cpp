#include "support/win32/placed_fonts.h"

#include <gtest/gtest.h>

#include <fstream>

#include <windows.h>

#include "font/builtin_data.h"

namespace test_support {

namespace {

std::filesystem::path processFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  return std::filesystem::path(std::wstring(temp, n)) /
         (L"vurel-font-tests-\u0141\u00f3d\u017a-" + std::to_wstring(GetCurrentProcessId()));
}

// The process's installed fonts are the CJK collection and a font with Hebrew, placed in the
// user's font folder of a local application-data folder of its own, so that the tests see the
// same installed fonts on every machine and leave the real one alone.
class PlacedInstalledFonts : public testing::Environment {
 public:
  void SetUp() override {
    const auto localAppData = scratchFolder("LocalAppData");
    const auto userFonts = localAppData / "Microsoft" / "Windows" / "Fonts";
    std::filesystem::create_directories(userFonts);
    std::filesystem::copy_file(hostCjkCollection(), userFonts / "wqy-microhei.ttc");
    std::filesystem::copy_file(L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf", userFonts / "DejaVuSans.ttf");
    SetEnvironmentVariableW(L"LocalAppData", localAppData.wstring().c_str());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(processFolder(), ec);
  }
};

[[maybe_unused]] testing::Environment* const placed = testing::AddGlobalTestEnvironment(new PlacedInstalledFonts);

}  // namespace

std::filesystem::path scratchFolder(const std::string& name) {
  const auto folder = processFolder() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path hostCjkCollection() { return L"Z:\\usr\\share\\fonts\\truetype\\wqy\\wqy-microhei.ttc"; }

void writeBuiltinFont(int number, const std::filesystem::path& file) {
  const auto data = ui::font::embeddedFonts()[std::size_t(number - 1)].data;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

}  // namespace test_support
