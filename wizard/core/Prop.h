// The proportional fit of a photo into the preview box.
#pragma once

#include <cstdint>

namespace lv {

// X is the width, Y the height.
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// number * numerator / denominator with a 64-bit product, rounded to the nearest integer,
// halves upwards. The denominator must not be 0.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// Scales a Width x Height photo to fit a BoxWidth x BoxHeight box keeping its proportions;
// never enlarges it. Equal overhangs in both directions give the box itself.
TPoint FitProportional(std::int32_t Width, std::int32_t Height, std::int32_t BoxWidth,
                       std::int32_t BoxHeight);
// Full box width; hands over to FitToHeight when the height would not fit.
TPoint FitToWidth(std::int32_t Width, std::int32_t Height, std::int32_t BoxWidth,
                  std::int32_t BoxHeight);
// Full box height; hands over to FitToWidth when the width would not fit.
TPoint FitToHeight(std::int32_t Width, std::int32_t Height, std::int32_t BoxWidth,
                   std::int32_t BoxHeight);

}  // namespace lv
