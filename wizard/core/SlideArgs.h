// Slides given as text, as lvbuild takes them: one command-line argument per slide, or a list
// file of one slide a line. GUI-free and without I/O, so a fuzz target can call them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SlideList.h"

namespace lv {

// PHOTO[:SECONDS[:RRGGBB]]. The suffixes count only in exactly that form (SECONDS 1 to 5
// decimal digits, RRGGBB 6 hex digits), so any other colon belongs to the path. Nothing for
// an empty path or SECONDS outside 1..65535.
std::optional<TPOrderRec> ParseSlideArgument(std::string_view argument);

// A list of slides, one a line: PHOTO, PHOTO<TAB>SECONDS or PHOTO<TAB>SECONDS<TAB>RRGGBB.
// Empty lines are skipped and a CR before a line's end is dropped, so a list written on
// Windows reads the same. Appends to slides; on a line it cannot use, returns false with
// error naming the line ("line 3: ...").
bool ParseSlidesList(std::string_view text, TPOrder& slides, std::string& error);

// RRGGBB (red, green, blue in hex) as the COLORREF 0x00BBGGRR.
ColorRef ColorFromRgbText(std::string_view rgb);

}  // namespace lv
