// One slide of a show: the photo, its seconds on screen and the colour around it, with the
// defaults and limits every editor of slides keeps to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "showfile/ShowFile.h"

namespace lv {

using ColorRef = std::uint32_t;  // 0x00BBGGRR

inline constexpr std::uint16_t kDefaultTime = 60;
inline constexpr ColorRef kDefaultColor = 0x00E74538;  // red 56, green 69, blue 231
// A show holds one order entry per slide.
inline constexpr std::size_t kMaxSlides = show::kMaxOrderEntries;
inline constexpr int kMinTime = 1;
inline constexpr int kMaxTime = 65535;

// One slide.
struct TPOrderRec {
  std::string ImageFile;  // full path of the JPEG file
  std::uint16_t Time = kDefaultTime;
  ColorRef Color = kDefaultColor;
  friend bool operator==(const TPOrderRec&, const TPOrderRec&) = default;
};
using TPOrder = std::vector<TPOrderRec>;

}  // namespace lv
