#include "jpeg/Orientation.h"

#include <cstring>

namespace lv::jpeg {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kExifIdSize = 6;  // "Exif\0\0"
constexpr std::size_t kIfdEntrySize = 12;

// Reads the TIFF structure's integers in its own byte order; every read is checked against the
// structure's size by the caller.
struct TTiff {
  const std::uint8_t* data;
  std::size_t size;
  bool bigEndian;

  std::uint32_t U16(std::size_t at) const {
    return bigEndian ? (data[at] << 8 | data[at + 1]) : (data[at] | data[at + 1] << 8);
  }
  std::uint32_t U32(std::size_t at) const {
    return bigEndian ? (U16(at) << 16 | U16(at + 2)) : (U16(at) | U16(at + 2) << 16);
  }
};

}  // namespace

int ExifOrientation(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kExifIdSize + 8 || std::memcmp(data, "Exif\0\0", kExifIdSize) != 0)
    return 1;
  const std::uint8_t* tiffStart = data + kExifIdSize;
  const bool little = tiffStart[0] == 'I' && tiffStart[1] == 'I';
  const bool big = tiffStart[0] == 'M' && tiffStart[1] == 'M';
  if (!little && !big) return 1;
  const TTiff tiff{tiffStart, size - kExifIdSize, big};
  if (tiff.U16(2) != 42) return 1;
  // The first directory: a count, then that many 12-byte entries, all inside the marker.
  const std::uint32_t directory = tiff.U32(4);
  if (directory > tiff.size - 2) return 1;
  const std::size_t entries = tiff.U16(directory);
  const std::size_t room = (tiff.size - directory - 2) / kIfdEntrySize;
  for (std::size_t i = 0; i < entries && i < room; ++i) {
    const std::size_t entry = directory + 2 + kIfdEntrySize * i;
    if (tiff.U16(entry) != kOrientationTag) continue;
    if (tiff.U16(entry + 2) != kShortType || tiff.U32(entry + 4) != 1) return 1;
    const std::uint32_t value = tiff.U16(entry + 8);  // a short is stored first in its field
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

TPos Shown(int orientation, int width, int height, TPos p) {
  switch (orientation) {
    case 2:
      return {width - 1 - p.X, p.Y};  // mirrored left to right
    case 3:
      return {width - 1 - p.X, height - 1 - p.Y};  // turned half round
    case 4:
      return {p.X, height - 1 - p.Y};  // mirrored top to bottom
    case 5:
      return {p.Y, p.X};  // mirrored along the diagonal
    case 6:
      return {height - 1 - p.Y, p.X};  // turned a quarter clockwise
    case 7:
      return {height - 1 - p.Y, width - 1 - p.X};  // mirrored along the other diagonal
    case 8:
      return {p.Y, width - 1 - p.X};  // turned a quarter anticlockwise
    default:
      return p;
  }
}

TPos Stored(int orientation, int width, int height, TPos p) {
  switch (orientation) {
    case 2:
      return {width - 1 - p.X, p.Y};
    case 3:
      return {width - 1 - p.X, height - 1 - p.Y};
    case 4:
      return {p.X, height - 1 - p.Y};
    case 5:
      return {p.Y, p.X};
    case 6:
      return {p.Y, height - 1 - p.X};
    case 7:
      return {width - 1 - p.Y, height - 1 - p.X};
    case 8:
      return {width - 1 - p.Y, p.X};
    default:
      return p;
  }
}

}  // namespace lv::jpeg
