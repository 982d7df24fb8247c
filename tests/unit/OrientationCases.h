// The eight EXIF orientations as a table: a stored photo with four coloured quarters, and
// which quarter each corner of the upright picture shows.
#pragma once

#include "tests/support/Fixtures.h"

namespace lv::testing {

inline constexpr fixtures::Rgb kRed{230, 20, 20}, kGreen{20, 230, 20}, kBlue{20, 20, 230},
    kWhite{240, 240, 240};

// Stored: red top left, green top right, blue bottom left, white bottom right.
inline fixtures::Rgb Quarter(int x, int y, int width, int height) {
  const bool right = x >= width / 2, bottom = y >= height / 2;
  return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

struct OrientationCase {
  int orientation;
  bool turned;  // width and height swap
  fixtures::Rgb topLeft, topRight, bottomLeft, bottomRight;
};

inline const OrientationCase kOrientationCases[] = {
    {1, false, kRed, kGreen, kBlue, kWhite}, {2, false, kGreen, kRed, kWhite, kBlue},
    {3, false, kWhite, kBlue, kGreen, kRed}, {4, false, kBlue, kWhite, kRed, kGreen},
    {5, true, kRed, kBlue, kGreen, kWhite},  {6, true, kBlue, kRed, kWhite, kGreen},
    {7, true, kWhite, kGreen, kBlue, kRed},  {8, true, kGreen, kWhite, kRed, kBlue},
};

// A 64 x 32 photo in quarters with the orientation in its EXIF block, 4:4:4 so the quarters'
// edges stay sharp.
inline fixtures::Bytes QuarteredPhoto(int orientation) {
  fixtures::JpegOptions options;
  options.orientation = orientation;
  options.subsample = false;
  options.quality = 95;
  return fixtures::EncodeJpeg(
      64, 32, [](int x, int y) { return Quarter(x, y, 64, 32); }, options);
}

// How far a decoded quarter's colour may stray from the colour it was encoded with.
inline constexpr int kQuarterTolerance = 12;

}  // namespace lv::testing
