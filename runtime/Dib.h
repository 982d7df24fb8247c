// The slide image as a Windows device-independent bitmap: a BITMAPINFOHEADER followed by the
// colour table (RGBQUAD entries: blue, green, red, 0) where there is one, and the pixel rows
// from the bottom of the picture to its top, each padded to a multiple of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "showfile/ShowFile.h"

namespace lv::runtime::dib {

inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kRgbQuadSize = 4;

struct TDibInfo {
  std::int32_t Width = 0;
  std::int32_t Height = 0;  // positive: bottom-up rows
  std::uint16_t BitCount = 0;
  std::uint32_t ColorsUsed = 0;
};

// Bytes per pixel row: bitCount bits per pixel, rounded up to whole 32-bit words.
constexpr std::size_t RowStride(std::size_t width, unsigned bitCount) {
  return (width * bitCount + 31) / 32 * 4;
}

inline void WriteInfoHeader(std::uint8_t* out, const TDibInfo& info, std::uint32_t imageSize) {
  using show::PutU16;
  using show::PutU32;
  PutU32(out, kInfoHeaderSize);
  PutU32(out + 4, static_cast<std::uint32_t>(info.Width));
  PutU32(out + 8, static_cast<std::uint32_t>(info.Height));
  PutU16(out + 12, 1);  // planes
  PutU16(out + 14, info.BitCount);
  PutU32(out + 16, 0);  // BI_RGB: no compression
  PutU32(out + 20, imageSize);
  PutU32(out + 24, 0);  // pixels per metre, unknown
  PutU32(out + 28, 0);
  PutU32(out + 32, info.ColorsUsed);
  PutU32(out + 36, 0);  // all colours important
}

inline TDibInfo ReadInfoHeader(const std::uint8_t* header) {
  using show::GetU16;
  using show::GetU32;
  return TDibInfo{static_cast<std::int32_t>(GetU32(header + 4)),
                  static_cast<std::int32_t>(GetU32(header + 8)), GetU16(header + 14),
                  GetU32(header + 32)};
}

}  // namespace lv::runtime::dib
