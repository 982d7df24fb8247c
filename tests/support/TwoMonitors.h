// Two monitors side by side, as the runtime's unit tests fake them and its end-to-end tests set
// them on Xvfb: 800 x 600 at (0, 0) and 640 x 480 at (800, 0) on a 1440 x 600 screen; the photo
// both show, and where its pixels land.
#pragma once

#include <tuple>
#include <vector>

#include "tests/support/Fixtures.h"

namespace lv::testing::two_monitors {

inline constexpr int kWidth = 1440;
inline constexpr int kHeight = 600;
inline const fixtures::Rgb kRed{220, 30, 30}, kBlue{30, 30, 220}, kGreen{0, 200, 0};

using Pixels = std::vector<std::tuple<int, int, fixtures::Rgb>>;

// A photo red on its left half and blue on its right.
inline fixtures::Bytes Halves(int width, int height) {
  fixtures::JpegOptions options;
  options.quality = 95;
  return fixtures::EncodeJpeg(
      width, height, [width](int x, int) { return x < width / 2 ? kRed : kBlue; }, options);
}

// Halves(200, 100) on green at natural size: at (300, 250) on the left monitor and at
// (1020, 190) on the right one; green elsewhere, below the right monitor too.
inline Pixels NaturalPixels() {
  return {{299, 300, kGreen},  {300, 300, kRed},    {499, 300, kBlue},  {500, 300, kGreen},
          {420, 249, kGreen},  {420, 250, kBlue},   {420, 349, kBlue},  {420, 350, kGreen},
          {1019, 240, kGreen}, {1020, 240, kRed},   {1219, 240, kBlue}, {1220, 240, kGreen},
          {1140, 189, kGreen}, {1140, 190, kBlue},  {1140, 289, kBlue}, {1140, 290, kGreen},
          {1100, 550, kGreen}, {1439, 599, kGreen}, {0, 0, kGreen}};
}

// Halves(1280, 480) on green in a fit show: 800 x 300 at top 150 on the left monitor and
// 640 x 240 at top 120 on the right one.
inline Pixels FitPixels() {
  return {{0, 149, kGreen},  {0, 150, kRed},     {396, 449, kRed},   {404, 300, kBlue},
          {799, 449, kBlue}, {400, 450, kGreen}, {800, 119, kGreen}, {800, 120, kRed},
          {1116, 359, kRed}, {1124, 240, kBlue}, {1439, 359, kBlue}, {1120, 360, kGreen}};
}

}  // namespace lv::testing::two_monitors
