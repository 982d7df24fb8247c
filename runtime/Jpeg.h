// Decoding one JPEG file held in memory into a slide image (Dib.h) with libjpeg-turbo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lv::runtime {

struct TSlideImage {
  std::vector<std::uint8_t> Header;  // BITMAPINFOHEADER and colour table
  std::vector<std::uint8_t> Bits;    // pixel rows, bottom-up
};

// Most colours a reduced slide image has.
inline constexpr int kReducedColours = 236;

// Decodes at full size with the accurate integer IDCT, fancy upsampling and block smoothing.
// Colour photos give 24 bits per pixel; greyscale photos, and every photo when reduceColours
// is set (displays of 8 bits per pixel or fewer), give 8 bits per pixel with a colour table of
// at most kReducedColours entries, reduced by libjpeg's quantiser with Floyd-Steinberg
// dithering. False when libjpeg rejects the data or memory runs out.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, bool reduceColours, TSlideImage& image);

}  // namespace lv::runtime
