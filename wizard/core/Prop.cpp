#include "wizard/core/Prop.h"

namespace lv {

namespace {

// Floor of a / b for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && a < 0) ? 1 : 0);
}

enum class HandOver { Allowed, Done };

// One step may hand over to the other once; for positive sizes that is as far as the
// hand-over ever goes, and the bound keeps degenerate sizes from bouncing for ever.
TPoint ToWidth(std::int32_t w, std::int32_t h, std::int32_t bw, std::int32_t bh, HandOver);
TPoint ToHeight(std::int32_t w, std::int32_t h, std::int32_t bw, std::int32_t bh, HandOver);

TPoint ToWidth(std::int32_t w, std::int32_t h, std::int32_t bw, std::int32_t bh, HandOver next) {
  const std::int32_t fittedHeight = MulDiv(h, bw, w);
  if (fittedHeight > bh && next == HandOver::Allowed) return ToHeight(w, h, bw, bh, HandOver::Done);
  return {bw, fittedHeight};
}

TPoint ToHeight(std::int32_t w, std::int32_t h, std::int32_t bw, std::int32_t bh, HandOver next) {
  const std::int32_t fittedWidth = MulDiv(w, bh, h);
  if (fittedWidth > bw && next == HandOver::Allowed) return ToWidth(w, h, bw, bh, HandOver::Done);
  return {fittedWidth, bh};
}

}  // namespace

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Nearest, halves upwards: floor((2 * product + divisor) / (2 * divisor)).
  return static_cast<std::int32_t>(FloorDiv(2 * product + divisor, 2 * divisor));
}

TPoint FitToWidth(std::int32_t Width, std::int32_t Height, std::int32_t BoxWidth,
                  std::int32_t BoxHeight) {
  return ToWidth(Width, Height, BoxWidth, BoxHeight, HandOver::Allowed);
}

TPoint FitToHeight(std::int32_t Width, std::int32_t Height, std::int32_t BoxWidth,
                   std::int32_t BoxHeight) {
  return ToHeight(Width, Height, BoxWidth, BoxHeight, HandOver::Allowed);
}

TPoint FitProportional(std::int32_t Width, std::int32_t Height, std::int32_t BoxWidth,
                       std::int32_t BoxHeight) {
  const std::int64_t dx = static_cast<std::int64_t>(BoxWidth) - Width;    // room left across
  const std::int64_t dy = static_cast<std::int64_t>(BoxHeight) - Height;  // and down
  if (dx == dy) return dx < 0 ? TPoint{BoxWidth, BoxHeight} : TPoint{Width, Height};
  if (dx >= 0 && dy >= 0) return {Width, Height};
  if (dx >= 0) return FitToHeight(Width, Height, BoxWidth, BoxHeight);
  if (dy >= 0) return FitToWidth(Width, Height, BoxWidth, BoxHeight);
  // Both too large: the direction that overhangs by more pixels decides.
  return dy < dx ? FitToHeight(Width, Height, BoxWidth, BoxHeight)
                 : FitToWidth(Width, Height, BoxWidth, BoxHeight);
}

}  // namespace lv
