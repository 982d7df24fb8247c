// The frames of a fade from one slide to the next: each frame mixes what the two slides show on
// the whole window, their colours included, on every monitor.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "runtime/Jpeg.h"
#include "runtime/Screen.h"

namespace lv::runtime {

// One image of a slide (Dib.h, 24 or 8 bits per pixel) with its top-left corner at (Left, Top)
// in window coordinates, cut off at Clip (its monitor).
struct TPlacedImage {
  const std::uint8_t* Header = nullptr;
  const std::uint8_t* Bits = nullptr;
  int Left = 0;
  int Top = 0;
  TRect Clip;
};

// What a slide shows on the window: its colour (a COLORREF) wherever none of its images lands.
struct TSlideLayer {
  std::uint32_t Colour = 0;
  std::vector<TPlacedImage> Images;
};

// The largest weight: the frame shows the incoming slide alone.
inline constexpr int kFadeWeights = 256;

// The weight of the incoming slide at `elapsed` into a fade lasting `length`: 0 at its start,
// kFadeWeights at its end and after.
int FadeWeight(std::chrono::steady_clock::duration elapsed,
               std::chrono::steady_clock::duration length);

// How long the fade into a slide of `slideMs` milliseconds lasts: one second, or half the
// slide's time where that is shorter.
std::chrono::milliseconds FadeLength(std::uint32_t slideMs);

// Makes `frame` the window's picture `weight` / kFadeWeights of the way from `from` to `to`, as
// a 24-bit image (Dib.h) of the window's size: each channel of each pixel is
// (from * (kFadeWeights - weight) + to * weight + kFadeWeights / 2) / kFadeWeights. The frame's
// buffers are kept from one call to the next.
void MixFrame(const TSlideLayer& from, const TSlideLayer& to, int weight, TScreenSize window,
              TSlideImage& frame);

}  // namespace lv::runtime
