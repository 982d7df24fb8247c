/*
 * Blends two slides into one 24-bit frame in memory. FadeLength and FadeWeight turn time into a
 * weight, and MixFrame uses it to average the two layers row by row, with ComposeRow painting each
 * layer's row into a scratch buffer first. The layers only point at their images' headers and
 * pixels, so that memory must stay alive and unchanged during the call.
 */
#include "runtime/Fade.h"

#include <algorithm>
#include <cstring>

#include "runtime/Dib.h"

namespace lv::runtime {

namespace {

// Writes the layer's row y of the window into `row` (BGR, `width` pixels).
void ComposeRow(const TSlideLayer& layer, int y, int width, std::uint8_t* row) {
  // A COLORREF has red in its lowest byte, but the row is BGR: 0x00FF8000 becomes the bytes FF,
  // 80, 00.
  const std::uint8_t colour[3] = {static_cast<std::uint8_t>(layer.Colour >> 16),
                                  static_cast<std::uint8_t>(layer.Colour >> 8),
                                  static_cast<std::uint8_t>(layer.Colour)};
  for (int x = 0; x < width; ++x) std::memcpy(row + 3 * x, colour, 3);
  for (const TPlacedImage& image : layer.Images) {
    const dib::TDibInfo info = dib::ReadInfoHeader(image.Header);
    if (y < std::max(image.Top, image.Clip.Top) ||
        y >= std::min(image.Top + info.Height, image.Clip.Top + image.Clip.Height))
      continue;
    // Clamping to window, image and clip keeps the copy inside both buffers. An image 800 wide at
    // Left -100 in a window and clip 640 wide fills x 0 to 639 from its own column 100 on.
    const int left = std::max({0, image.Left, image.Clip.Left});
    const int right =
        std::min({width, image.Left + info.Width, image.Clip.Left + image.Clip.Width});
    if (left >= right) continue;
    const std::size_t stride = dib::RowStride(static_cast<std::size_t>(info.Width), info.BitCount);
    const std::uint8_t* source =
        image.Bits + static_cast<std::size_t>(info.Height - 1 - (y - image.Top)) * stride;
    if (info.BitCount == 24) {
      std::memcpy(row + 3 * left, source + 3 * (left - image.Left),
                  3 * static_cast<std::size_t>(right - left));
      continue;
    }
    // 8 bits: a colour table entry is blue, green, red and a spare byte.
    const std::uint8_t* table = image.Header + dib::kInfoHeaderSize;
    for (int x = left; x < right; ++x)
      std::memcpy(row + 3 * x, table + dib::kRgbQuadSize * source[x - image.Left], 3);
  }
}

}  // namespace

int FadeWeight(std::chrono::steady_clock::duration elapsed,
               std::chrono::steady_clock::duration length) {
  // Tested first, so a zero length gives the full weight and never reaches the division below.
  if (length.count() <= 0 || elapsed >= length) return kFadeWeights;
  if (elapsed.count() <= 0) return 0;
  // Multiplied before dividing, as the quotient alone would be 0: 250 ms of 1000 ms gives 64.
  return static_cast<int>(elapsed.count() * kFadeWeights / length.count());
}

std::chrono::milliseconds FadeLength(std::uint32_t slideMs) {
  return std::chrono::milliseconds(std::min<std::uint32_t>(1000, slideMs / 2));
}

void MixFrame(const TSlideLayer& from, const TSlideLayer& to, int weight, TScreenSize window,
              TSlideImage& frame) {
  const std::size_t stride = dib::RowStride(static_cast<std::size_t>(window.Width), 24);
  const std::size_t size = stride * static_cast<std::size_t>(window.Height);
  frame.Header.assign(dib::kInfoHeaderSize, 0);
  dib::WriteInfoHeader(frame.Header.data(), dib::TDibInfo{window.Width, window.Height, 24, 0},
                       static_cast<std::uint32_t>(size));
  // A frame of unchanged size keeps its buffer. The loop below never writes the row padding, which
  // stays zero from this assign.
  if (frame.Bits.size() != size) frame.Bits.assign(size, 0);
  std::vector<std::uint8_t> a(3 * static_cast<std::size_t>(window.Width));
  std::vector<std::uint8_t> b(a.size());
  const auto keep = static_cast<unsigned>(kFadeWeights - weight);
  const auto take = static_cast<unsigned>(weight);
  for (int y = 0; y < window.Height; ++y) {
    ComposeRow(from, y, window.Width, a.data());
    ComposeRow(to, y, window.Width, b.data());
    std::uint8_t* out =
        frame.Bits.data() + static_cast<std::size_t>(window.Height - 1 - y) * stride;
    // The sum peaks at 255 * 256 + 128, which still divides to 255, so the cast loses nothing.
    for (std::size_t i = 0; i < a.size(); ++i)
      out[i] =
          static_cast<std::uint8_t>((a[i] * keep + b[i] * take + kFadeWeights / 2) / kFadeWeights);
  }
}

}  // namespace lv::runtime
