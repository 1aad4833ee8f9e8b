#pragma once
// Where UTF-8 text may be broken: UAX #14 line break opportunities and UAX #29 extended grapheme
// cluster boundaries, both as byte offsets into the text, so that they line up with the shaper's
// clusters. Invalid UTF-8 counts as U+FFFD, as the shaper sees it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace ui::text {

// Fills `out` with the offsets after which a line may end, ascending; the end of a non-empty
// text is always the last. `language` picks tailored rules (empty: the root rules).
void lineBreaks(std::string_view utf8, std::string_view language, std::vector<std::uint32_t>& out);

// Fills `out` with the offsets that end each grapheme cluster, ascending, the end of the text last.
void graphemeBreaks(std::string_view utf8, std::vector<std::uint32_t>& out);

}  // namespace ui::text
