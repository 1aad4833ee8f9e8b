// The installed fonts on Windows: the Windows font folder and the user's own font folder, scanned
// with the font index in the user's local application-data folder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "font/debug.h"
#include "font/installed/windows/font_folder_scan.h"
#include "font/installed/windows/font_substitutes.h"
#include "font/installed_fonts.h"

namespace ui::font {

namespace {

class WindowsFonts final : public InstalledFonts {
 public:
  WindowsFonts() = default;
  WindowsFonts(std::vector<InstalledFont> fonts, std::vector<FontSubstitute> substitutes)
      : fonts_(std::move(fonts)), substitutes_(std::move(substitutes)) {}

  std::span<const InstalledFont> fonts() const override { return fonts_; }
  std::vector<std::string> substitutes(std::string_view family) const override {
    return substitutesFor(substitutes_, family);
  }

 private:
  std::vector<InstalledFont> fonts_;
  std::vector<FontSubstitute> substitutes_;
};

std::wstring environment(const wchar_t* name) {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetEnvironmentVariableW(name, value.data(), DWORD(value.size()));
    if (n == 0) return {};  // unset (or empty)
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // too small: n is the size needed
  }
}

std::optional<std::wstring> windowsFontFolder() {
  PWSTR path = nullptr;
  std::optional<std::wstring> out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &path))) out = path;
  CoTaskMemFree(path);
  return out;
}

}  // namespace

std::unique_ptr<InstalledFonts> scanInstalledFonts() {
  const std::wstring localAppData = environment(L"LocalAppData");
  if (localAppData.empty()) {
    textDebug("LocalAppData is not set; installed fonts are not used");
    return std::make_unique<WindowsFonts>();
  }
  std::vector<std::wstring> folders;
  if (auto system = windowsFontFolder()) folders.push_back(std::move(*system));
  folders.push_back(localAppData + L"\\Microsoft\\Windows\\Fonts");

  // The index has a folder of its own; an existing one is fine, and any other failure shows when
  // the index is written.
  const std::wstring indexFolder = localAppData + L"\\vurel";
  CreateDirectoryW(indexFolder.c_str(), nullptr);
  auto fonts = scanFontFolders(folders, indexFolder + L"\\font-index");
  if (!fonts) return std::make_unique<WindowsFonts>();
  return std::make_unique<WindowsFonts>(std::move(*fonts), readFontSubstitutes());
}

}  // namespace ui::font
