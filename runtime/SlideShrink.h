// A slide image shrunk for a monitor that shows it smaller than it was decoded: a fitted
// photo on a monitor smaller than the largest, or the miniature of a preview.
#pragma once

#include <cstdint>

#include "runtime/Jpeg.h"
#include "runtime/Screen.h"

namespace lv::runtime {

// The slide image (Dib.h) averaged down by area to `to`, as 24-bit BGR rows whatever it was:
// 8-bit images are expanded through their colour table first. A side larger than the image's
// own keeps the image's.
TSlideImage ShrinkSlide(const std::uint8_t* header, const std::uint8_t* bits, TScreenSize to);

}  // namespace lv::runtime
