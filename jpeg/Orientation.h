// The camera's orientation: EXIF tag 0x0112 (values 1 to 8), read from the APP1 marker, and
// where each stored pixel of a photo lands when the photo is shown upright.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::jpeg {

struct TPos {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPos&, const TPos&) = default;
};

// The orientation in the data of an APP1 marker (after its length field): 1 to 8, or 1 when the
// data are no EXIF, are malformed or carry no valid orientation. Reads nothing outside data.
int ExifOrientation(const std::uint8_t* data, std::size_t size);

// Orientations 5 to 8 swap width and height.
constexpr bool Transposes(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// Where the pixel at `stored` of a width x height photo lands when it is shown upright, and
// the stored pixel that is shown at `shown`.
TPos Shown(int orientation, int width, int height, TPos stored);
TPos Stored(int orientation, int width, int height, TPos shown);

}  // namespace lv::jpeg
