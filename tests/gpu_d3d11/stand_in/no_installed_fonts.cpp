// Until the Windows build has an installed-font source of its own, the Direct3D 11 tests link
// this one: no installed fonts, so only the built-in collection serves (which is all they use).
#include "font/installed_fonts.h"

namespace ui::font {
namespace {

class NoInstalledFonts final : public InstalledFonts {
 public:
  std::span<const InstalledFont> fonts() const override { return {}; }
  std::vector<std::string> substitutes(std::string_view) const override { return {}; }
};

}  // namespace

std::unique_ptr<InstalledFonts> scanInstalledFonts() { return std::make_unique<NoInstalledFonts>(); }

}  // namespace ui::font
