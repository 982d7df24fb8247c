// Photos that both decoders' tests share: the kinds of JPEG file that cropping and skipping
// must get right, and files crafted to cost more than any real photo.
#pragma once

#include <stdexcept>

#include "Fixtures.h"

namespace lv::testing {

struct JpegCase {
  const char* name;
  int width, height;
  fixtures::JpegOptions options;
};

inline fixtures::JpegOptions With(void (*change)(fixtures::JpegOptions&)) {
  fixtures::JpegOptions options;
  change(options);
  return options;
}

// Odd sizes throughout, so no side is a whole number of blocks.
inline const JpegCase kCropCases[] = {
    {"4:2:0", 333, 259, {}},
    {"4:4:4", 331, 201, With([](auto& o) { o.subsample = false; })},
    {"progressive", 335, 251, With([](auto& o) { o.progressive = true; })},
    {"restart markers", 329, 237, With([](auto& o) { o.restartRows = 1; })},
    {"greyscale", 333, 259, With([](auto& o) { o.colours = fixtures::JpegColours::Grey; })},
    {"YCCK", 269, 201, With([](auto& o) { o.colours = fixtures::JpegColours::Ycck; })},
    {"turned a quarter", 259, 333, With([](auto& o) { o.orientation = 6; })},
    {"progressive, mirrored along the diagonal", 251, 335, With([](auto& o) {
       o.progressive = true;
       o.orientation = 7;
     })},
};

// Where a marker segment of the given type starts (at its 0xFF), before the scan data.
inline std::size_t FindMarker(const fixtures::Bytes& jpeg, std::uint8_t marker) {
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    if (jpeg[at + 1] == marker) return at;
    if (jpeg[at + 1] == 0xDA) break;
    at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
  }
  throw std::runtime_error("marker not found");
}

// The JPEG with its frame header claiming another size: the data stay those of the small one.
inline fixtures::Bytes WithFrameSize(fixtures::Bytes jpeg, int width, int height) {
  const std::size_t frame = FindMarker(jpeg, 0xC0);
  jpeg[frame + 5] = static_cast<std::uint8_t>(height >> 8);
  jpeg[frame + 6] = static_cast<std::uint8_t>(height);
  jpeg[frame + 7] = static_cast<std::uint8_t>(width >> 8);
  jpeg[frame + 8] = static_cast<std::uint8_t>(width);
  return jpeg;
}

// A progressive JPEG with its last scan (from its SOS marker to the EOI) repeated `times` more.
inline fixtures::Bytes WithLastScanRepeated(const fixtures::Bytes& jpeg, int times) {
  std::size_t last = 0;
  for (std::size_t at = 0; at + 1 < jpeg.size(); ++at)
    if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA) last = at;
  const fixtures::Bytes scan(jpeg.begin() + static_cast<std::ptrdiff_t>(last), jpeg.end() - 2);
  fixtures::Bytes out(jpeg.begin(), jpeg.end() - 2);
  for (int i = 0; i < times; ++i) out.insert(out.end(), scan.begin(), scan.end());
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace lv::testing
