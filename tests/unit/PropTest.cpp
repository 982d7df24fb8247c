/*
 * Checks the arithmetic that scales a size into a box in proportion, first as whole fits from a
 * table, then as the rounded multiply and divide.
 */
#include "wizard/core/Prop.h"

#include <gtest/gtest.h>

namespace lv {
namespace {

struct FitCase {
  int width, height, boxWidth, boxHeight;
  TPoint fitted;
};

TEST(Prop, FitProportional) {
  // For 300 x 400, the full width of 117 would need a height of 156, so the height is set to 117
  // and the width becomes 87.75, rounded to 88.
  const FitCase cases[] = {
      {400, 300, 117, 117, {117, 88}},
      {300, 400, 117, 117, {88, 117}},
      {100, 200, 117, 117, {59, 117}},  // 58.5 rounds up
      {234, 117, 117, 117, {117, 59}},
      {200, 200, 117, 117, {117, 117}},
      {117, 300, 117, 117, {46, 117}},
      {100, 80, 117, 117, {100, 80}},  // never enlarged
      {1, 1000, 117, 117, {0, 117}},
      {300, 200, 100, 50, {75, 50}},  // width first, height 67 too large: hands over
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitProportional(c.width, c.height, c.boxWidth, c.boxHeight), c.fitted)
        << c.width << " x " << c.height << " in " << c.boxWidth << " x " << c.boxHeight;
  }
}

TEST(Prop, MulDivRoundsToTheNearestHalvesUpwards) {
  EXPECT_EQ(MulDiv(100, 117, 200), 59);           // 58.5
  EXPECT_EQ(MulDiv(300, 117, 400), 88);           // 87.75
  EXPECT_EQ(MulDiv(1, 117, 1000), 0);             // 0.117
  // Halves go towards positive infinity, not away from zero, which would give -2.
  EXPECT_EQ(MulDiv(-3, 1, 2), -1);                // -1.5 goes up
  EXPECT_EQ(MulDiv(65536, 65536, 65536), 65536);  // the product needs 64 bits
}

}  // namespace
}  // namespace lv
