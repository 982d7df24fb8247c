// The JPEG decoder's slide images: 24-bit colour, 8-bit grey levels, reduced colours.
#include <gtest/gtest.h>

#include <set>

#include "Jpeg.h"
#include "RuntimeSupport.h"

namespace lv::testing {
namespace {

using runtime::dib::ReadInfoHeader;
using runtime::dib::RowStride;

runtime::TSlideImage Decode(const Bytes& jpeg, bool reduceColours = false) {
  runtime::TSlideImage image;
  EXPECT_TRUE(runtime::DecodeJpeg(jpeg.data(), jpeg.size(), reduceColours, image));
  return image;
}

// The colour table entries (RGBQUAD: blue, green, red, 0) as RGB triples.
std::vector<fixtures::Rgb> ColourTable(const runtime::TSlideImage& image) {
  std::vector<fixtures::Rgb> table;
  const auto colours = ReadInfoHeader(image.Header.data()).ColorsUsed;
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::uint8_t* quad = image.Header.data() + runtime::dib::kInfoHeaderSize + 4 * i;
    EXPECT_EQ(quad[3], 0);
    table.push_back({quad[2], quad[1], quad[0]});
  }
  return table;
}

TEST(RuntimeJpeg, AColourPhotoDecodesTo24BitBgrRowsBottomUp) {
  // Black with a gradient that grows to the bottom right: the bottom row is the brighter.
  const auto image = Decode(fixtures::MakeJpeg(13, 7, {0, 0, 0}, false, true));
  ASSERT_EQ(image.Header.size(), runtime::dib::kInfoHeaderSize);
  const auto info = ReadInfoHeader(image.Header.data());
  EXPECT_EQ(info.Width, 13);
  EXPECT_EQ(info.Height, 7);  // positive: bottom-up
  EXPECT_EQ(info.BitCount, 24);
  EXPECT_EQ(info.ColorsUsed, 0u);
  const std::size_t stride = RowStride(13, 24);
  ASSERT_EQ(stride, 40u);  // 39 bytes padded to 40
  ASSERT_EQ(image.Bits.size(), stride * 7);
  const auto rowSum = [&](std::size_t row) {
    int sum = 0;
    for (std::size_t i = 0; i < 39; ++i) sum += image.Bits[row * stride + i];
    return sum;
  };
  EXPECT_GT(rowSum(0), rowSum(6));

  // Channels are in blue, green, red order.
  const auto red = Decode(fixtures::MakeJpeg(8, 8, {220, 20, 40}));
  EXPECT_NEAR(red.Bits[0], 40, 6);
  EXPECT_NEAR(red.Bits[1], 20, 6);
  EXPECT_NEAR(red.Bits[2], 220, 6);
}

TEST(RuntimeJpeg, AGreyscalePhotoDecodesTo8BitsWithGreyLevels) {
  const auto image = Decode(fixtures::MakeJpeg(33, 20, {0, 0, 0}, true, true));
  const auto info = ReadInfoHeader(image.Header.data());
  EXPECT_EQ(info.BitCount, 8);
  ASSERT_GT(info.ColorsUsed, 1u);
  EXPECT_LE(info.ColorsUsed, 236u);
  EXPECT_EQ(image.Header.size(), runtime::dib::kInfoHeaderSize + 4 * info.ColorsUsed);
  for (const auto& c : ColourTable(image)) {
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
  }
  ASSERT_EQ(image.Bits.size(), RowStride(33, 8) * 20);
  for (std::size_t y = 0; y < 20; ++y)
    for (std::size_t x = 0; x < 33; ++x) EXPECT_LT(image.Bits[y * 36 + x], info.ColorsUsed);
}

TEST(RuntimeJpeg, AColourPhotoOnAnEightBitDisplayGetsAtMost236Colours) {
  const auto jpeg = fixtures::MakeJpeg(120, 90, {250, 10, 10}, false, true);
  const auto image = Decode(jpeg, true);
  const auto info = ReadInfoHeader(image.Header.data());
  EXPECT_EQ(info.BitCount, 8);
  EXPECT_GT(info.ColorsUsed, 1u);
  EXPECT_LE(info.ColorsUsed, 236u);
  std::set<int> used;
  const std::size_t stride = RowStride(120, 8);
  for (std::size_t y = 0; y < 90; ++y)
    for (std::size_t x = 0; x < 120; ++x) used.insert(image.Bits[y * stride + x]);
  EXPECT_LT(*used.rbegin(), static_cast<int>(info.ColorsUsed));
  // The colours are the photo's own: reds, not greys.
  const auto table = ColourTable(image);
  const auto pixel = table[image.Bits[0]];  // bottom-left corner
  EXPECT_GT(pixel.r, pixel.g + 50);
}

TEST(RuntimeJpeg, DataThatAreNoJpegAreRejected) {
  runtime::TSlideImage image;
  const Bytes junk(300, 0x42);
  EXPECT_FALSE(runtime::DecodeJpeg(junk.data(), junk.size(), false, image));
  const Bytes empty;
  EXPECT_FALSE(runtime::DecodeJpeg(empty.data(), 0, false, image));
  auto truncated = fixtures::MakeJpeg(64, 64, {1, 2, 3});
  truncated.resize(100);  // the header survives, the picture does not
  runtime::DecodeJpeg(truncated.data(), truncated.size(), false, image);  // must not crash
}

}  // namespace
}  // namespace lv::testing
