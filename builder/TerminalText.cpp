#include "builder/TerminalText.h"

#include <cstdio>

namespace lv {
namespace {

// The length of the valid UTF-8 sequence that text starts with, 0 for none: no overlong form,
// no surrogate, nothing past U+10FFFF.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// True for a control character: C0, DEL, or C1 (U+0080 to U+009F, encoded 0xC2 0x80..0x9F).
bool IsControl(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
  return lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// The code point of a valid UTF-8 sequence.
char32_t CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  char32_t point = lead & (0x7Fu >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i)
    point = (point << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
  return point;
}

// The characters shown as nothing, or that reorder the text around them: Unicode's default
// ignorable code points (format characters, fillers, variation selectors, tags) and the line
// and paragraph separators. The Arabic and other prepended marks, format characters that are
// drawn, are not among them.
struct Range {
  char32_t First, Last;
};
constexpr Range kInvisible[] = {
    {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsInvisible(char32_t point) {
  for (const Range& range : kInvisible) {
    if (point >= range.First && point <= range.Last) return true;
  }
  return false;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = Utf8Length(text);
    if (length > 0 && !IsControl(text.substr(0, length))) {
      if (const char32_t point = CodePoint(text.substr(0, length)); IsInvisible(point)) {
        char escaped[11];
        std::snprintf(escaped, sizeof escaped, point > 0xFFFF ? "\\U%08x" : "\\u%04x",
                      static_cast<unsigned>(point));
        shown += escaped;
      } else {
        shown.append(text.substr(0, length));
      }
      text.remove_prefix(length);
      continue;
    }
    // One byte at a time: a C1 character's second byte is no sequence of its own either.
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte == '\t') {
      shown += "\\t";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\r') {
      shown += "\\r";
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
    text.remove_prefix(1);
  }
  return shown;
}

}  // namespace lv
