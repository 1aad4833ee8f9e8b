#pragma once
// The faces a shaper chooses from, and the choice of a face per character.
//
// The map holds the program's own faces and, once something needs them, the installed fonts: a
// request that names a family the program does not carry, or a character that the requested
// families do not map. Text that the program's faces draw never makes the installed fonts be
// looked up, so the scan stays off the way to the first frame. An installed font whose family
// bears the name of one of the program's faces is left out, so the program's look never depends
// on what is installed (and such a font is never opened). Installed font files are opened only
// when a character needs one.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/font_match.h"
#include "font/ft_font.h"
#include "font/installed_fonts.h"
#include "ui/font.h"

namespace ui::font {

// A family name as the map compares it: ASCII letters folded to lower case, spaces and tabs gone.
std::string familyKey(std::string_view name);

// The families a typeface names: comma-separated, trimmed, quotes removed, empty ones dropped.
std::vector<std::string> splitFamilies(std::string_view typeface);

// What a request resolves to before any character is looked at.
struct RequestPlan {
  std::vector<std::string> families;      // requested (or default) family names, in order
  MatchTraits traits;
  std::vector<std::size_t> familyBest;    // best entry of each family that has one
  bool substitutesResolved = false;
  std::vector<std::size_t> substituteBest;
};

// Gives the installed fonts when first asked; empty (or giving null) when they are not used. What
// it gives must outlive the map.
using InstalledFontsSource = std::function<const InstalledFonts*()>;

class FontMap {
 public:
  FontMap(std::span<const FontFace> collection, InstalledFontsSource installed);

  RequestPlan plan(std::string_view typeface, FontStyle style, int weightClass);

  // The face that draws `c`: the first that maps it along the plan's search order, else the
  // last-resort face.
  const FtFont& choose(char32_t c, RequestPlan& plan);

  const FtFont& lastResort() const { return *lastResort_; }

  // For tests and diagnostics: how many installed fonts the map holds so far.
  std::size_t installedCount() const { return entries_.size() - installedBegin_; }

 private:
  struct Entry {
    std::vector<std::string> keys;  // family keys
    MatchTraits traits;
    bool provided = false;          // one of the program's own faces
    std::shared_ptr<const FtFont> font;  // installed fonts: opened at first need
    const InstalledFont* installed = nullptr;
    bool failed = false;            // an installed font that could not be opened
  };

  // Enters the installed fonts behind the program's faces, the first time only.
  void loadInstalled();
  std::optional<std::size_t> bestOfFamily(const std::string& key, const MatchTraits& traits) const;
  void resolveSubstitutes(RequestPlan& plan);
  // Whether the entry's font maps `c`, opening an installed font if it does.
  bool maps(Entry& e, char32_t c);
  const FtFont* fromScript(char32_t c, const MatchTraits& traits);

  // The program's faces, then the installed fonts from installedBegin_ on. The two never share a
  // family, so a family's candidates keep the order they had in their own group.
  std::vector<Entry> entries_;
  std::size_t installedBegin_ = 0;
  std::vector<std::string> ownFamilies_;  // keys
  std::vector<std::string> defaultFamilies_;
  std::shared_ptr<const FtFont> lastResort_;
  InstalledFontsSource source_;
  bool installedLoaded_ = false;
  const InstalledFonts* installed_ = nullptr;
};

}  // namespace ui::font
