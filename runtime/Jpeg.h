// Decoding one JPEG file into a slide image (Dib.h) for a screen of a given size, with the
// shared libjpeg session (JpegSession.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jpeg/JpegSession.h"
#include "runtime/LargeBuffer.h"
#include "runtime/Screen.h"

namespace lv::runtime {

struct TSlideImage {
  std::vector<std::uint8_t> Header;  // BITMAPINFOHEADER and colour table
  TLargeBuffer Bits;                 // pixel rows, bottom-up
};

// Most colours a reduced slide image has.
inline constexpr int kReducedColours = 236;

struct TSlideRequest {
  TScreenSize Screen;          // what the slide is shown on
  bool ReduceColours = false;  // a display of 8 bits per pixel or fewer
  bool FitToScreen = false;    // the show asks photos larger than the screen to be shrunk
  jpeg::TStopCheck Stop;       // asked now and then: true abandons the decode
};

enum class TDecodeResult { Decoded, Failed, Interrupted };

// Decodes with the accurate integer IDCT, fancy upsampling and block smoothing, turned upright
// by the camera's orientation. At natural size only the part of the photo that the screen
// shows when the photo is centred on it is decoded and kept: the image is that part, and
// centred on the screen it lands where the whole photo's part would. With FitToScreen a photo
// larger than the screen is shrunk to fit it, keeping its proportions: decoded at the
// smallest halving DCT scale (1/8, 1/4, 1/2 or 1) not below the fitted size, then averaged
// down by area as the rows come, on a second thread, straight into the image.
// Colour photos give 24 bits per pixel, greyscale photos 8 bits with all 256 grey levels.
// With ReduceColours the image has 8 bits per pixel and at most kReducedColours colours from
// libjpeg's two-pass quantiser with Floyd-Steinberg dithering, which sees the whole photo;
// CMYK photos and fitted photos, which the quantiser cannot take, stay at 24 bits.
// The photo's bytes are read a bufferful at a time as the decode goes and are never held whole.
TDecodeResult DecodeJpeg(const jpeg::TByteSource& bytes, const TSlideRequest& request,
                         TSlideImage& image);
// A JPEG file held in memory.
TDecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, const TSlideRequest& request,
                         TSlideImage& image);

}  // namespace lv::runtime
