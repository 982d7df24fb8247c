/*
 * Builds a new 24-bit slide image from an existing one by averaging areas. The source is first
 * brought to three bytes per pixel if it has a colour table, then both images are described as
 * top-down pictures and handed to ShrinkByArea.
 */
#include "runtime/SlideShrink.h"

#include <algorithm>

#include "runtime/AreaShrink.h"
#include "runtime/Dib.h"

namespace lv::runtime {

TSlideImage ShrinkSlide(const std::uint8_t* header, const std::uint8_t* bits, TScreenSize to) {
  const dib::TDibInfo from = dib::ReadInfoHeader(header);
  // Each side is limited on its own: 1920 x 1080 asked down to 800 x 2000 becomes 800 x 1080. The
  // lower bound of 1 keeps a zero or negative request from giving an empty image.
  const int width = std::clamp(to.Width, 1, from.Width);
  const int height = std::clamp(to.Height, 1, from.Height);
  const std::size_t stride = dib::RowStride(static_cast<std::size_t>(width), 24);
  TSlideImage image;
  image.Header.assign(dib::kInfoHeaderSize, 0);
  dib::WriteInfoHeader(image.Header.data(), dib::TDibInfo{width, height, 24, 0},
                       static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  image.Bits.assign(stride * static_cast<std::size_t>(height), 0);

  // Both pictures are bottom-up: their top rows are the last in memory.
  const jpeg::TPicture result{image.Bits.data() + stride * static_cast<std::size_t>(height - 1),
                              -static_cast<std::ptrdiff_t>(stride), 3};
  std::size_t fromStride = dib::RowStride(static_cast<std::size_t>(from.Width), from.BitCount);
  const std::uint8_t* fromBits = bits;
  TLargeBuffer expanded;
  // Any other depth goes on as it is and is read below at 3 bytes per pixel.
  if (from.BitCount == 8) {
    // A colour table entry is blue, green, red and a spare byte; BGR is its first three.
    const std::uint8_t* table = header + dib::kInfoHeaderSize;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(from.Width);
    expanded.resize(rowBytes * static_cast<std::size_t>(from.Height));
    for (int y = 0; y < from.Height; ++y) {
      const std::uint8_t* row = bits + static_cast<std::size_t>(y) * fromStride;
      for (int x = 0; x < from.Width; ++x)
        std::copy_n(table + dib::kRgbQuadSize * row[x], 3,
                    expanded.data() + static_cast<std::size_t>(y) * rowBytes + 3 * x);
    }
    // The expanded rows are packed without padding, so the stride changes together with the
    // pointer. `expanded` has to live until the shrink is done.
    fromStride = rowBytes;
    fromBits = expanded.data();
  }
  const jpeg::TPicture source{
      const_cast<std::uint8_t*>(fromBits) + fromStride * static_cast<std::size_t>(from.Height - 1),
      -static_cast<std::ptrdiff_t>(fromStride), 3};
  ShrinkByArea(source, from.Width, from.Height, result, width, height);
  return image;
}

}  // namespace lv::runtime
