/*
 * Parses slides from text in two forms that share the same field checks and end in MakeSlide. An
 * argument is taken apart from its right end, because its path may hold colons, while a list line
 * is split at tabs. SlidesListReader joins pieces into lines: call Feed for each piece, then
 * Finish once, and stop at the first false. Slides accepted before a refused line stay in the
 * caller's list.
 */
#include "builder/SlideArgs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace lv {
namespace {

bool AllOf(std::string_view text, int (*is)(int)) {
  // The cast is needed because the ctype functions are undefined for negative char values. Empty
  // text passes, so callers check the length themselves.
  return std::all_of(text.begin(), text.end(),
                     [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

// 1 to 5 decimal digits.
bool IsSecondsText(std::string_view text) {
  // Five digits at most keep the sum in Seconds from overflowing; values such as 0 or 99999 pass
  // here and are refused there.
  return !text.empty() && text.size() <= 5 && AllOf(text, std::isdigit);
}

bool IsRgbText(std::string_view text) {
  return text.size() == 6 && AllOf(text, std::isxdigit);
}

// The slide's time from SECONDS text; nothing outside kMinTime..kMaxTime.
std::optional<std::uint16_t> Seconds(std::string_view text) {
  unsigned long seconds = 0;
  for (const char c : text) seconds = seconds * 10 + static_cast<unsigned long>(c - '0');
  if (seconds < static_cast<unsigned long>(kMinTime) ||
      seconds > static_cast<unsigned long>(kMaxTime)) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(seconds);
}

// A slide from its parts, SECONDS and RRGGBB already of their form; seconds and rgb may be
// empty for the defaults.
std::optional<TPOrderRec> MakeSlide(std::string_view path, std::string_view seconds,
                                    std::string_view rgb) {
  if (path.empty()) return std::nullopt;
  TPOrderRec slide{std::string(path)};
  if (!seconds.empty()) {
    const auto time = Seconds(seconds);
    if (!time) return std::nullopt;
    slide.Time = *time;
  }
  if (!rgb.empty()) slide.Color = ColorFromRgbText(rgb);
  return slide;
}

// What follows text's last colon when it has the form is; text then keeps what precedes it.
std::optional<std::string_view> TakeSuffix(std::string_view& text, bool (*is)(std::string_view)) {
  const std::size_t colon = text.rfind(':');
  // On a mismatch text is left untouched. From "a.jpg:30" with IsSecondsText this returns "30" and
  // leaves "a.jpg".
  if (colon == std::string_view::npos || !is(text.substr(colon + 1))) return std::nullopt;
  const std::string_view suffix = text.substr(colon + 1);
  text = text.substr(0, colon);
  return suffix;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    // Empty parts are kept, so a line with two tabs always gives three fields, and an empty
    // SECONDS between them is refused later. The parts are views into text and last only as long
    // as its characters.
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

std::string TimeRangeText() {
  return std::to_string(kMinTime) + " to " + std::to_string(kMaxTime);
}

std::string RgbText(ColorRef color) {
  // Six digits and the terminating zero need seven bytes. The default colour 0x00E74538 comes out
  // as "3845E7".
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

ColorRef ColorFromRgbText(std::string_view rgb) {
  ColorRef value = 0;
  for (const char c : rgb) {
    const int digit = std::isdigit(static_cast<unsigned char>(c))
                          ? c - '0'
                          : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    value = (value << 4) | static_cast<ColorRef>(digit);
  }
  // Swaps the outer bytes and keeps green in the middle: "3845E7" is read as 0x3845E7 and becomes
  // 0x00E74538. The loop above expects hex digits only, which IsRgbText ensures for the parsers
  // here.
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

std::optional<TPOrderRec> ParseSlideArgument(std::string_view argument) {
  // Neither suffix holds a colon, so each is what follows one of the last two colons.
  std::string_view rest = argument;
  if (const auto rgb = TakeSuffix(rest, IsRgbText)) {
    if (const auto seconds = TakeSuffix(rest, IsSecondsText)) {
      return MakeSlide(rest, *seconds, *rgb);
    }
  }
  // The colour attempt may already have shortened rest, so it starts over. For "a.jpg:123456" the
  // digits fit a colour but no seconds precede them, and six digits are too many for seconds, so
  // the whole argument becomes the path.
  rest = argument;
  if (const auto seconds = TakeSuffix(rest, IsSecondsText)) return MakeSlide(rest, *seconds, {});
  return MakeSlide(argument, {}, {});
}

bool SlidesListReader::Feed(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view piece = text.substr(0, end);
    // Checked before appending, so pending_ never grows past the limit however the list is cut
    // into pieces.
    if (pending_.size() + piece.size() > kMaxListLineSize) {
      // ReadLine normally counts the line, but this one never gets there.
      ++number_;
      return Fail("longer than any path (more than " + std::to_string(kMaxListLineSize) +
                  " bytes)");
    }
    pending_.append(piece);
    // Without a line break the piece waits in pending_ for the next Feed or for Finish.
    if (end == std::string_view::npos) return true;
    if (!ReadLine(pending_)) return false;
    pending_.clear();
    text.remove_prefix(end + 1);
  }
  return true;
}

bool SlidesListReader::Finish() {
  const bool read = pending_.empty() || ReadLine(pending_);
  pending_.clear();
  return read;
}

bool SlidesListReader::Fail(const std::string& reason) {
  error_ = "line " + std::to_string(number_) + ": " + reason;
  return false;
}

bool SlidesListReader::ReadLine(std::string_view line) {
  ++number_;
  if (number_ == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return true;
  if (line.find('\0') != std::string_view::npos) {
    return Fail("holds a NUL byte, which no file name can");
  }
  // Comes after the return for empty lines, so blank lines behind the last permitted slide do no
  // harm. Slides already in the list before reading count too.
  if (slides_.size() >= kMaxSlides) {
    return Fail("more slides than a show can hold (" + std::to_string(kMaxSlides) + ")");
  }
  const std::vector<std::string_view> fields = Split(line, '\t');
  std::optional<TPOrderRec> slide;
  if (fields.size() <= 3 && (fields.size() < 2 || IsSecondsText(fields[1])) &&
      (fields.size() < 3 || IsRgbText(fields[2]))) {
    slide = MakeSlide(fields[0], fields.size() >= 2 ? fields[1] : std::string_view(),
                      fields.size() >= 3 ? fields[2] : std::string_view());
  }
  if (!slide) return Fail("not PHOTO[<TAB>SECONDS[<TAB>RRGGBB]] with SECONDS " + TimeRangeText());
  // front() has a character to read because MakeSlide gives nothing for an empty path.
  if (slide->ImageFile.front() != '/') slide->ImageFile.insert(0, folder_);
  slides_.push_back(std::move(*slide));
  return true;
}

bool ParseSlidesList(std::string_view text, TPOrder& slides, std::string& error,
                     std::string folder) {
  SlidesListReader reader(slides, std::move(folder));
  // Finish must not run after a refused line: pending_ still holds text then, and reading it again
  // could replace the error.
  const bool read = reader.Feed(text) && reader.Finish();
  error = reader.Error();
  return read;
}

}  // namespace lv
