// Slides given as text, as lvbuild takes them: one command-line argument per slide, or a list
// file of one slide a line. GUI-free and without I/O, so a fuzz target can call them.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "builder/Slide.h"

namespace lv {

// PHOTO[:SECONDS[:RRGGBB]]. The suffixes count only in exactly that form (SECONDS 1 to 5
// decimal digits, RRGGBB 6 hex digits), so any other colon belongs to the path. Nothing for
// an empty path or SECONDS outside 1..65535.
std::optional<TPOrderRec> ParseSlideArgument(std::string_view argument);

// The UTF-8 byte-order mark, which editors on Windows put at the start of a text file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The longest line a list can hold: a byte-order mark, the longest path, a time and a colour,
// and a CR.
inline constexpr std::size_t kMaxListLineSize =
    kByteOrderMark.size() + PATH_MAX + std::string_view("\t65535\tRRGGBB\r").size();

// A list of slides, one a line: PHOTO, PHOTO<TAB>SECONDS or PHOTO<TAB>SECONDS<TAB>RRGGBB.
// Empty lines are skipped, a CR before a line's end is dropped and a byte-order mark at the
// list's start is skipped, so a list written on Windows reads the same. A PHOTO that does not
// start with '/' is taken from the list's own folder, as playlists do. The reader takes the
// list piece by piece as it arrives and holds no more than one line of it, so an endless or
// huge list ends with an error instead of filling memory: a line longer than
// kMaxListLineSize, or one more slide than a show can hold, is refused, as are a line holding
// a NUL byte (no file name can) and one it cannot use.
class SlidesListReader {
 public:
  // Appends the slides read to slides. folder is the list's folder, ending in '/', which a
  // relative PHOTO is put behind; empty for a list from the current folder.
  explicit SlidesListReader(TPOrder& slides, std::string folder = {})
      : slides_(slides), folder_(std::move(folder)) {}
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
  std::string folder_;
  std::string pending_;  // the line read so far
  std::size_t number_ = 0;
  std::string error_;
};

// A whole list as SlidesListReader reads it, from folder; on a line it refuses, returns false
// with error naming the line ("line 3: ...").
bool ParseSlidesList(std::string_view text, TPOrder& slides, std::string& error,
                     std::string folder = {});

// "1 to 65535": the seconds a slide can have, as messages name them.
std::string TimeRangeText();

// RRGGBB (red, green, blue in hex) as the COLORREF 0x00BBGGRR.
ColorRef ColorFromRgbText(std::string_view rgb);
// The COLORREF 0x00BBGGRR as RRGGBB, six upper-case hex digits.
std::string RgbText(ColorRef color);

}  // namespace lv
