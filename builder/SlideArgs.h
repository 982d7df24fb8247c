// Slides given as text, as lvbuild takes them: one command-line argument per slide, or a list
// file of one slide a line. GUI-free and without I/O, so a fuzz target can call them.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "builder/Slide.h"

namespace lv {

// PHOTO[:SECONDS[:RRGGBB]]. The suffixes count only in exactly that form (SECONDS 1 to 5
// decimal digits, RRGGBB 6 hex digits), so any other colon belongs to the path. Nothing for
// an empty path or SECONDS outside 1..65535.
std::optional<TPOrderRec> ParseSlideArgument(std::string_view argument);

// The longest line a list can hold: the longest path, a time and a colour, and a CR.
inline constexpr std::size_t kMaxListLineSize =
    PATH_MAX + std::string_view("\t65535\tRRGGBB\r").size();

// A list of slides, one a line: PHOTO, PHOTO<TAB>SECONDS or PHOTO<TAB>SECONDS<TAB>RRGGBB.
// Empty lines are skipped and a CR before a line's end is dropped, so a list written on
// Windows reads the same. The reader takes the list piece by piece as it arrives and holds no
// more than one line of it, so an endless or huge list ends with an error instead of filling
// memory: a line longer than kMaxListLineSize, or one more slide than a show can hold, is
// refused, as are a line holding a NUL byte (no file name can) and one it cannot use.
class SlidesListReader {
 public:
  // Appends the slides read to slides.
  explicit SlidesListReader(TPOrder& slides) : slides_(slides) {}
  // Reads the lines text ends; false, with Error() naming the line, at one it refuses.
  bool Feed(std::string_view text);
  // Reads the last line when the list does not end with a line break.
  bool Finish();
  // Why the list was refused: "line 3: ...".
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& reason);
  bool ReadLine(std::string_view line);

  TPOrder& slides_;
  std::string pending_;  // the line read so far
  std::size_t number_ = 0;
  std::string error_;
};

// A whole list as SlidesListReader reads it; on a line it refuses, returns false with error
// naming the line ("line 3: ...").
bool ParseSlidesList(std::string_view text, TPOrder& slides, std::string& error);

// "1 to 65535": the seconds a slide can have, as messages name them.
std::string TimeRangeText();

// RRGGBB (red, green, blue in hex) as the COLORREF 0x00BBGGRR.
ColorRef ColorFromRgbText(std::string_view rgb);
// The COLORREF 0x00BBGGRR as RRGGBB, six upper-case hex digits.
std::string RgbText(ColorRef color);

}  // namespace lv
