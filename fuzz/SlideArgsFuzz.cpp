// Fuzzes lvbuild's slide parsers and what it prints of a name: the input as one slide
// argument, as a list file read from a folder, and as a name shown on the terminal. Every
// slide they give has a photo path and a time of 1 to 65535 seconds, and a relative photo of
// the list lies in its folder; the name as shown holds no control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "builder/SlideArgs.h"
#include "builder/TerminalText.h"

namespace {

void Check(const lv::TPOrderRec& slide) {
  if (slide.ImageFile.empty() || slide.Time < 1) __builtin_trap();
}

// A C0 control character, DEL, or C1 as UTF-8 encodes it (0xC2 0x80..0x9F).
bool HoldsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto slide = lv::ParseSlideArgument(text)) Check(*slide);
  lv::TPOrder slides;
  std::string error;
  if (lv::ParseSlidesList(text, slides, error, "lists/")) {
    for (const auto& slide : slides) {
      Check(slide);
      if (slide.ImageFile[0] != '/' && !slide.ImageFile.starts_with("lists/")) __builtin_trap();
    }
  }
  if (HoldsControl(lv::TerminalText(text))) __builtin_trap();
  return 0;
}
