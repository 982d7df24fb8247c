// Fuzzes lvbuild's slide parsers: the input as one slide argument and as a list file. Every
// slide they give has a photo path and a time of 1 to 65535 seconds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "builder/SlideArgs.h"

namespace {

void Check(const lv::TPOrderRec& slide) {
  if (slide.ImageFile.empty() || slide.Time < 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto slide = lv::ParseSlideArgument(text)) Check(*slide);
  lv::TPOrder slides;
  std::string error;
  if (lv::ParseSlidesList(text, slides, error))
    for (const auto& slide : slides) Check(slide);
  return 0;
}
