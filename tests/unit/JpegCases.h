// The kinds of JPEG file that cropping and skipping must get right.
#pragma once

#include "tests/support/Fixtures.h"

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

}  // namespace lv::testing
