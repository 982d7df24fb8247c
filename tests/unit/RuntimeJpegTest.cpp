// The runtime's JPEG decoder: 24-bit colour, 8-bit grey levels, reduced colours, CMYK, the
// camera's orientation, only the part the screen shows, the opt-in fit, and the bounds on the
// work a file may ask for.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <thread>

#include "jpeg/Orientation.h"
#include "runtime/AreaShrink.h"
#include "runtime/Jpeg.h"
#include "runtime/ShrinkThread.h"
#include "tests/unit/JpegCases.h"
#include "tests/unit/OrientationCases.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using fixtures::JpegColours;
using fixtures::JpegOptions;
using fixtures::Rgb;
using runtime::TDecodeResult;
using runtime::TScreenSize;
using runtime::TSlideImage;
using runtime::TSlideRequest;
using runtime::dib::ReadInfoHeader;
using runtime::dib::RowStride;

// Large enough that nothing is cut off.
constexpr TScreenSize kHugeScreen{20000, 20000};

TSlideRequest Request(TScreenSize screen, bool reduceColours = false, bool fit = false,
                      jpeg::TStopCheck stop = {}) {
  TSlideRequest request;
  request.Screen = screen;
  request.ReduceColours = reduceColours;
  request.FitToScreen = fit;
  request.Stop = stop;
  return request;
}

TSlideImage Decode(const Bytes& jpeg, TSlideRequest request = Request(kHugeScreen)) {
  TSlideImage image;
  EXPECT_EQ(runtime::DecodeJpeg(jpeg.data(), jpeg.size(), request, image), TDecodeResult::Decoded);
  return image;
}

TDecodeResult Outcome(const Bytes& jpeg, TSlideRequest request = Request(kHugeScreen)) {
  TSlideImage image;
  const TDecodeResult result = runtime::DecodeJpeg(jpeg.data(), jpeg.size(), request, image);
  if (result != TDecodeResult::Decoded) {
    EXPECT_TRUE(image.Header.empty());
    EXPECT_TRUE(image.Bits.empty());
  }
  return result;
}

// The colour table entries (RGBQUAD: blue, green, red, 0) as RGB triples.
std::vector<Rgb> ColourTable(const TSlideImage& image) {
  std::vector<Rgb> table;
  const auto colours = ReadInfoHeader(image.Header.data()).ColorsUsed;
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::uint8_t* quad = image.Header.data() + runtime::dib::kInfoHeaderSize + 4 * i;
    EXPECT_EQ(quad[3], 0);
    table.push_back({quad[2], quad[1], quad[0]});
  }
  return table;
}

// The first byte of pixel (x, y), counted from the top-left corner.
const std::uint8_t* PixelBytes(const TSlideImage& image, int x, int y) {
  const auto info = ReadInfoHeader(image.Header.data());
  const std::size_t stride = RowStride(static_cast<std::size_t>(info.Width), info.BitCount);
  return image.Bits.data() + stride * static_cast<std::size_t>(info.Height - 1 - y) +
         static_cast<std::size_t>(x) * (info.BitCount / 8);
}

Rgb Pixel(const TSlideImage& image, int x, int y) {
  const std::uint8_t* p = PixelBytes(image, x, y);
  if (ReadInfoHeader(image.Header.data()).BitCount == 24) return {p[2], p[1], p[0]};
  return ColourTable(image)[*p];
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

TEST(RuntimeJpeg, AGreyscalePhotoKeepsAll256GreyLevels) {
  // Every level from 0 to 255 across, at the best quality: all of them survive.
  JpegOptions options;
  options.colours = JpegColours::Grey;
  options.quality = 100;
  const auto jpeg = fixtures::EncodeJpeg(
      256, 16,
      [](int x, int) {
        return Rgb{static_cast<std::uint8_t>(x), 0, 0};
      },
      options);
  const auto image = Decode(jpeg);
  const auto info = ReadInfoHeader(image.Header.data());
  EXPECT_EQ(info.BitCount, 8);
  ASSERT_EQ(info.ColorsUsed, 256u);
  const auto table = ColourTable(image);
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<std::uint8_t>(i);
    EXPECT_TRUE(table[i].r == level && table[i].g == level && table[i].b == level) << i;
  }
  std::set<int> levels;
  for (int x = 0; x < 256; ++x) {
    levels.insert(*PixelBytes(image, x, 8));
    EXPECT_NEAR(*PixelBytes(image, x, 8), x, 2);
  }
  EXPECT_GT(levels.size(), 250u);
}

TEST(RuntimeJpeg, OnAnEightBitDisplayPhotosGetAtMost236ColoursOfTheirOwn) {
  // A greyscale photo: grey levels only.
  const TSlideRequest reduced = Request(kHugeScreen, true);
  const auto grey = Decode(fixtures::MakeJpeg(33, 20, {0, 0, 0}, true, true), reduced);
  const auto greyInfo = ReadInfoHeader(grey.Header.data());
  EXPECT_EQ(greyInfo.BitCount, 8);
  ASSERT_GT(greyInfo.ColorsUsed, 1u);
  EXPECT_LE(greyInfo.ColorsUsed, 236u);
  for (const auto& c : ColourTable(grey)) {
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 33; ++x) EXPECT_LT(*PixelBytes(grey, x, y), greyInfo.ColorsUsed);

  // A colour photo: its own reds, not greys.
  const auto image = Decode(fixtures::MakeJpeg(120, 90, {250, 10, 10}, false, true), reduced);
  const auto info = ReadInfoHeader(image.Header.data());
  EXPECT_EQ(info.BitCount, 8);
  EXPECT_GT(info.ColorsUsed, 1u);
  EXPECT_LE(info.ColorsUsed, 236u);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_LT(*PixelBytes(image, x, y), info.ColorsUsed);
  const auto corner = Pixel(image, 0, 89);
  EXPECT_GT(corner.r, corner.g + 50);
}

TEST(RuntimeJpeg, CmykAndYcckPhotosShowTheirColours) {
  struct Case {
    const char* name;
    JpegColours colours;
    bool adobeMarker;
  };
  const Case cases[] = {{"Adobe's inverted CMYK", JpegColours::Cmyk, true},
                        {"plain CMYK", JpegColours::Cmyk, false},
                        {"YCCK", JpegColours::Ycck, true}};
  const Rgb colours[] = {{200, 100, 50}, {30, 160, 220}, {250, 250, 250}, {10, 10, 10}};
  for (const Case& c : cases) {
    for (const bool reduce : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reduce ? ", 8-bit display" : ""));
      JpegOptions options;
      options.colours = c.colours;
      options.adobeMarker = c.adobeMarker;
      options.quality = 95;
      const auto jpeg = fixtures::EncodeJpeg(
          64, 16, [&](int x, int) { return colours[x / 16]; }, options);
      const auto image = Decode(jpeg, Request(kHugeScreen, reduce));
      // The quantiser takes no CMYK: such photos stay at 24 bits on any display.
      EXPECT_EQ(ReadInfoHeader(image.Header.data()).BitCount, 24);
      for (int i = 0; i < 4; ++i) {
        const Rgb seen = Pixel(image, 16 * i + 8, 8);
        EXPECT_TRUE(fixtures::Near(seen, colours[i], 10))
            << i << ": " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
      }
    }
  }
}

TEST(RuntimeJpeg, TheExifOrientationIsReadWithinItsMarkerOnly) {
  using jpeg::ExifOrientation;
  for (int value = 1; value <= 8; ++value) {
    for (const bool bigEndian : {false, true}) {
      const Bytes exif = fixtures::ExifWithOrientation(value, bigEndian);
      EXPECT_EQ(ExifOrientation(exif.data(), exif.size()), value);
      // Cut anywhere before the value's end, it is ignored.
      for (std::size_t size = 0; size + 6 < exif.size(); ++size)
        ASSERT_EQ(ExifOrientation(exif.data(), size), 1) << size;
    }
  }
  const auto patched = [](std::size_t at, std::vector<std::uint8_t> bytes) {
    Bytes exif = fixtures::ExifWithOrientation(6);
    std::copy(bytes.begin(), bytes.end(), exif.begin() + static_cast<std::ptrdiff_t>(at));
    return exif;
  };
  // Offsets counted from the TIFF header, which starts 6 bytes in; the orientation's entry
  // starts at 8 + 2 + 12 = 22.
  struct Case {
    const char* name;
    Bytes exif;
    int orientation;
  };
  const Case cases[] = {
      {"no EXIF", patched(0, {'J', 'F', 'I', 'F'}), 1},
      {"no byte order", patched(6, {'X', 'X'}), 1},
      {"no TIFF mark", patched(8, {41}), 1},
      {"directory beyond the marker", patched(10, {0xF0, 0xFF, 0xFF, 0x7F}), 1},
      {"value 0", patched(6 + 22 + 8, {0}), 1},
      {"value 9", patched(6 + 22 + 8, {9}), 1},
      {"a long, not a short", patched(6 + 22 + 2, {4}), 1},
      {"two values", patched(6 + 22 + 4, {2}), 1},
      // Only the entries that fit in the marker are read.
      {"more entries than the marker holds", patched(6 + 8, {0xFF, 0xFF}), 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExifOrientation(c.exif.data(), c.exif.size()), c.orientation) << c.name;
  EXPECT_EQ(ExifOrientation(nullptr, 0), 1);
}

TEST(RuntimeJpeg, TheCamerasOrientationStandsThePhotoUpright) {
  for (const OrientationCase& c : kOrientationCases) {
    SCOPED_TRACE(c.orientation);
    const auto image = Decode(QuarteredPhoto(c.orientation));
    const auto info = ReadInfoHeader(image.Header.data());
    EXPECT_EQ(info.Width, c.turned ? 32 : 64);
    EXPECT_EQ(info.Height, c.turned ? 64 : 32);
    const int right = info.Width - 3, bottom = info.Height - 3;
    EXPECT_TRUE(fixtures::Near(Pixel(image, 2, 2), c.topLeft, kQuarterTolerance));
    EXPECT_TRUE(fixtures::Near(Pixel(image, right, 2), c.topRight, kQuarterTolerance));
    EXPECT_TRUE(fixtures::Near(Pixel(image, 2, bottom), c.bottomLeft, kQuarterTolerance));
    EXPECT_TRUE(fixtures::Near(Pixel(image, right, bottom), c.bottomRight, kQuarterTolerance));
  }
}

// The part a smaller screen shows is, byte for byte, the same region of the whole photo.
TEST(RuntimeJpeg, OnlyThePartTheScreenShowsIsDecodedAndItMatchesTheWholePhoto) {
  const TScreenSize screens[] = {{200, 150}, {201, 149}, {111, 2000}, {2000, 111}, {1, 1}};
  for (const JpegCase& c : kCropCases) {
    const Bytes jpeg = fixtures::EncodeJpeg(c.width, c.height, fixtures::DetailedPixel, c.options);
    for (const bool reduce : {false, true}) {
      const auto whole = Decode(jpeg, Request(kHugeScreen, reduce));
      const auto wholeInfo = ReadInfoHeader(whole.Header.data());
      const int pixelBytes = wholeInfo.BitCount / 8;
      for (const TScreenSize& screen : screens) {
        SCOPED_TRACE(std::string(c.name) + (reduce ? ", 8-bit display, " : ", ") +
                     std::to_string(screen.Width) + " x " + std::to_string(screen.Height));
        const auto part = Decode(jpeg, Request(screen, reduce));
        const auto info = ReadInfoHeader(part.Header.data());
        ASSERT_EQ(info.Width, std::min(wholeInfo.Width, screen.Width));
        ASSERT_EQ(info.Height, std::min(wholeInfo.Height, screen.Height));
        ASSERT_EQ(info.BitCount, wholeInfo.BitCount);
        ASSERT_EQ(part.Header.size(), whole.Header.size());
        // Memory for the slide is bounded by the screen.
        EXPECT_EQ(part.Bits.size(), RowStride(info.Width, info.BitCount) * info.Height);
        // The photo's pixel at the screen's corner: the whole photo centred on the screen.
        const int left = -std::min(0, runtime::CentredStart(screen.Width, wholeInfo.Width));
        const int top = -std::min(0, runtime::CentredStart(screen.Height, wholeInfo.Height));
        for (int y = 0; y < info.Height; ++y) {
          const std::uint8_t* seen = PixelBytes(part, 0, y);
          const std::uint8_t* expected = PixelBytes(whole, left, top + y);
          ASSERT_TRUE(std::equal(seen, seen + info.Width * pixelBytes, expected)) << "row " << y;
        }
        // The colour table too: the quantiser chose it from the whole photo both times.
        EXPECT_TRUE(std::equal(part.Header.begin() + runtime::dib::kInfoHeaderSize,
                               part.Header.end(),
                               whole.Header.begin() + runtime::dib::kInfoHeaderSize));
      }
    }
  }
}

TEST(RuntimeJpeg, TheFitShrinksLargerPhotosToTheScreenKeepingProportions) {
  struct Case {
    int width, height, orientation;
    TScreenSize screen;
    int fittedWidth, fittedHeight;
  };
  const Case cases[] = {
      {1000, 500, 0, {300, 300}, 300, 150},  {500, 1000, 0, {300, 300}, 150, 300},
      {1000, 500, 6, {300, 300}, 150, 300},  {1000, 500, 0, {640, 480}, 640, 320},
      {1001, 1001, 0, {640, 480}, 480, 480}, {1280, 960, 0, {640, 480}, 640, 480},
      {200, 100, 0, {300, 300}, 200, 100},   {4000, 3, 0, {640, 480}, 640, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " turned " +
                 std::to_string(c.orientation) + " on " + std::to_string(c.screen.Width) + " x " +
                 std::to_string(c.screen.Height));
    JpegOptions options;
    options.orientation = c.orientation;
    options.quality = 95;
    const auto smooth = [&](int x, int y) {
      return Rgb{static_cast<std::uint8_t>(x * 255 / c.width),
                 static_cast<std::uint8_t>(y * 255 / c.height), 128};
    };
    const Bytes jpeg = fixtures::EncodeJpeg(c.width, c.height, smooth, options);
    const auto whole = Decode(jpeg);
    const auto wholeInfo = ReadInfoHeader(whole.Header.data());
    for (const bool reduce : {false, true}) {
      const TSlideRequest request = Request(c.screen, reduce, true);
      const auto fitted = Decode(jpeg, request);
      const auto info = ReadInfoHeader(fitted.Header.data());
      ASSERT_EQ(info.Width, c.fittedWidth);
      ASSERT_EQ(info.Height, c.fittedHeight);
      // Not enlarged and not shrunk; or too thin for the comparison below, where the DCT
      // scaling averages in the rows that the encoder repeats to fill the last block.
      if (c.fittedWidth == wholeInfo.Width || c.fittedHeight < 8) continue;
      EXPECT_EQ(info.BitCount, 24);
      // Each pixel is close to the mean of the part of the whole photo that it covers.
      for (int y = 0; y < info.Height; y += 7) {
        for (int x = 0; x < info.Width; x += 7) {
          const int x0 = x * wholeInfo.Width / info.Width;
          const int x1 = std::max(x0 + 1, (x + 1) * wholeInfo.Width / info.Width);
          const int y0 = y * wholeInfo.Height / info.Height;
          const int y1 = std::max(y0 + 1, (y + 1) * wholeInfo.Height / info.Height);
          int sum[3] = {0, 0, 0}, n = 0;
          for (int v = y0; v < y1; ++v) {
            for (int u = x0; u < x1; ++u, ++n) {
              const Rgb p = Pixel(whole, u, v);
              sum[0] += p.r;
              sum[1] += p.g;
              sum[2] += p.b;
            }
          }
          const Rgb mean{static_cast<std::uint8_t>(sum[0] / n),
                         static_cast<std::uint8_t>(sum[1] / n),
                         static_cast<std::uint8_t>(sum[2] / n)};
          ASSERT_TRUE(fixtures::Near(Pixel(fitted, x, y), mean, 8)) << x << "," << y;
        }
      }
    }
  }
}

TEST(RuntimeJpeg, AreaAveragingWeighsEachSourcePixelByWhatItCovers) {
  // Three pixels into two: each result pixel covers one and a half source pixels.
  std::uint8_t row[3] = {0, 90, 180};
  std::uint8_t out[2] = {};
  runtime::ShrinkByArea({row, 3, 1}, 3, 1, {out, 2, 1}, 2, 1);
  EXPECT_EQ(out[0], 30);   // (0 + 90 / 2) / 1.5
  EXPECT_EQ(out[1], 150);  // (90 / 2 + 180) / 1.5
  // Two by two into one, per channel.
  std::uint8_t square[2][6] = {{10, 20, 30, 50, 60, 70}, {90, 100, 110, 130, 140, 150}};
  std::uint8_t mean[3] = {};
  runtime::ShrinkByArea({square[0], 6, 3}, 2, 2, {mean, 3, 3}, 1, 1);
  EXPECT_EQ(mean[0], 70);
  EXPECT_EQ(mean[1], 80);
  EXPECT_EQ(mean[2], 90);
}

TEST(RuntimeJpeg, AreaAveragingRoundsEachMeanToTheNearestValueHalvesUp) {
  struct Case {
    std::vector<std::uint8_t> from;
    int fromWidth, fromHeight, toWidth, toHeight;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {{10, 11}, 2, 1, 1, 1, {11}},            // 10.5
      {{10, 11}, 1, 2, 1, 1, {11}},            // the same down
      {{0, 255, 255}, 3, 1, 2, 1, {85, 255}},  // 127.5 / 1.5, exactly
      {{1, 2, 2, 2}, 2, 2, 1, 1, {2}},         // 1.75
      {{0, 0, 0, 1}, 2, 2, 1, 1, {0}},         // 0.25
      {std::vector<std::uint8_t>(65535, 255), 65535, 1, 1, 1, {255}},
      {std::vector<std::uint8_t>(65535, 255), 1, 65535, 1, 1, {255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromWidth) + " x " + std::to_string(c.fromHeight));
    std::vector<std::uint8_t> from = c.from, out(c.expected.size());
    runtime::ShrinkByArea({from.data(), c.fromWidth, 1}, c.fromWidth, c.fromHeight,
                          {out.data(), c.toWidth, 1}, c.toWidth, c.toHeight);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(RuntimeJpeg, TheShrinkBesideTheDecodeGivesTheSameRowsInTheSameOrder) {
  // Heights around the bands the rows travel in, one and three channels.
  struct Case {
    int fromWidth, fromHeight, toWidth, toHeight, channels;
  };
  const Case cases[] = {{7, 1, 3, 1, 3},     {50, 31, 20, 9, 3},    {50, 32, 20, 9, 1},
                        {50, 33, 49, 33, 3}, {301, 97, 100, 40, 3}, {64, 200, 64, 7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromWidth) + " x " + std::to_string(c.fromHeight) + " x " +
                 std::to_string(c.channels));
    const std::size_t rowBytes = static_cast<std::size_t>(c.fromWidth * c.channels);
    std::vector<std::uint8_t> from(rowBytes * static_cast<std::size_t>(c.fromHeight));
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint8_t>(i * 37 % 251);
    const std::size_t toBytes = static_cast<std::size_t>(c.toWidth * c.channels);
    std::vector<std::uint8_t> expected(toBytes * static_cast<std::size_t>(c.toHeight));
    runtime::ShrinkByArea(
        {from.data(), static_cast<std::ptrdiff_t>(rowBytes), c.channels}, c.fromWidth, c.fromHeight,
        {expected.data(), static_cast<std::ptrdiff_t>(toBytes), c.channels}, c.toWidth, c.toHeight);
    struct TRows {
      std::vector<std::uint8_t> pixels;
      std::vector<int> order;
      std::size_t bytes;
    } rows{std::vector<std::uint8_t>(expected.size()), {}, toBytes};
    runtime::TAreaShrink shrink(
        c.fromWidth, c.fromHeight, c.toWidth, c.toHeight, c.channels,
        [](void* p, int row, const std::uint8_t* pixels) {
          auto* r = static_cast<TRows*>(p);
          std::copy_n(pixels, r->bytes,
                      r->pixels.begin() +
                          static_cast<std::ptrdiff_t>(row) * static_cast<std::ptrdiff_t>(r->bytes));
          r->order.push_back(row);
        },
        &rows);
    runtime::TShrinkThread beside(shrink, rowBytes);
    for (int y = 0; y < c.fromHeight; ++y) beside.AddRow(from.data() + rowBytes * y);
    beside.Finish();
    EXPECT_EQ(rows.pixels, expected);
    std::vector<int> inOrder(static_cast<std::size_t>(c.toHeight));
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(rows.order, inOrder);
  }
}

TEST(RuntimeJpeg, AShrinkBesideADecodeThatStopsEndsWithoutTheRestOfItsRows) {
  // Only part of the rows come (the decode failed or was stopped): the thread ends, and no
  // row it had not reached is written after the end.
  int placed = 0;
  {
    runtime::TAreaShrink shrink(
        8, 1000, 4, 500, 1, [](void* p, int, const std::uint8_t*) { ++*static_cast<int*>(p); },
        &placed);
    runtime::TShrinkThread beside(shrink, 8);
    const std::uint8_t row[8] = {};
    for (int y = 0; y < 100; ++y) beside.AddRow(row);
  }
  const int atEnd = placed;
  EXPECT_LE(atEnd, 50);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(placed, atEnd);
}

TEST(RuntimeJpeg, ThePhotoIsReadABufferfulAtATimeAndAFailedReadFailsTheDecode) {
  const Bytes jpeg = fixtures::EncodeJpeg(800, 500, fixtures::DetailedPixel, {});
  ASSERT_GT(jpeg.size(), 2u * (64u << 10));  // more than two bufferfuls
  struct TReads {
    const Bytes& jpeg;
    std::size_t largest = 0;
    std::uint64_t end = 0;     // one past the last byte read
    std::uint64_t failAt = 0;  // a read from here on fails; 0: none does
  };
  const auto read = [](void* p, std::uint64_t position, std::uint8_t* into, std::size_t count) {
    auto* reads = static_cast<TReads*>(p);
    if (reads->failAt != 0 && position + count > reads->failAt) return false;
    reads->largest = std::max(reads->largest, count);
    reads->end = std::max(reads->end, position + count);
    std::copy_n(reads->jpeg.data() + position, count, into);
    return true;
  };
  for (const bool fit : {false, true}) {
    SCOPED_TRACE(fit ? "fit" : "natural size");
    const TSlideRequest request = Request({300, 300}, false, fit);
    TReads reads{jpeg};
    TSlideImage streamed;
    ASSERT_EQ(runtime::DecodeJpeg({read, &reads, jpeg.size()}, request, streamed),
              TDecodeResult::Decoded);
    EXPECT_LE(reads.largest, 64u << 10);
    EXPECT_LE(reads.end, jpeg.size());  // never past the photo's end
    EXPECT_EQ(streamed.Bits, Decode(jpeg, request).Bits);
    TReads failing{jpeg, 0, 0, jpeg.size() / 2};
    EXPECT_EQ(runtime::DecodeJpeg({read, &failing, jpeg.size()}, request, streamed),
              TDecodeResult::Failed);
  }
}

TEST(RuntimeJpeg, HeadersThatClaimTooManyPixelsAreRefusedBeforeAnythingIsAllocated) {
  for (const int side : {65500, 20000}) {
    SCOPED_TRACE(side);
    const Bytes bomb =
        fixtures::WithFrameSize(fixtures::MakeJpeg(64, 64, {1, 2, 3}, false, true), side, side);
    EXPECT_EQ(Outcome(bomb), TDecodeResult::Failed);
    EXPECT_EQ(Outcome(bomb, Request({1920, 1080}, false, true)), TDecodeResult::Failed);
  }
}

// Every scan is a pass over its components' coefficients in the whole photo. A photo with a
// component in more scans than real photos have is refused before any scan is decoded (the
// stop check, asked as soon as decoding starts, is never asked), however many it has; one at
// the bound decodes. libjpeg's progressive photos have the luma (or the grey) in 6 scans, the
// last of which is repeated here; the colour photo's scans hold restart markers.
TEST(RuntimeJpeg, APhotoWithAComponentInMoreScansThanTheBoundIsRefusedBeforeAnyIsDecoded) {
  JpegOptions grey, colour;
  grey.progressive = colour.progressive = true;
  grey.colours = JpegColours::Grey;
  colour.restartRows = 1;
  const int bound = jpeg::TBounds{}.MaxComponentScans;
  const auto count = [](void* p) {
    ++*static_cast<int*>(p);
    return false;
  };
  for (const JpegOptions& options : {grey, colour}) {
    const Bytes jpeg = fixtures::EncodeJpeg(48, 40, fixtures::DetailedPixel, options);
    for (const int scans : {6, bound - 1, bound, bound + 1, 999, 5000}) {
      SCOPED_TRACE((options.colours == JpegColours::Grey ? "grey, " : "colour, ") +
                   std::to_string(scans) + " scans");
      const bool within = scans <= bound;
      int asked = 0;
      EXPECT_EQ(Outcome(fixtures::WithLastScanRepeated(jpeg, scans - 6),
                        Request(kHugeScreen, false, false, {count, &asked})),
                within ? TDecodeResult::Decoded : TDecodeResult::Failed);
      EXPECT_EQ(asked > 0, within);
    }
  }
}

TEST(RuntimeJpeg, TheStopCheckIsAskedWhileDecodingAndEndsTheDecode) {
  JpegOptions progressive;
  progressive.progressive = true;
  for (const JpegOptions& options : {JpegOptions{}, progressive}) {
    SCOPED_TRACE(options.progressive ? "progressive" : "baseline");
    const Bytes jpeg = fixtures::EncodeJpeg(300, 200, fixtures::DetailedPixel, options);
    int asked = 0;
    const auto count = [](void* p) {
      ++*static_cast<int*>(p);
      return false;
    };
    EXPECT_EQ(Outcome(jpeg, Request(kHugeScreen, false, false, {count, &asked})),
              TDecodeResult::Decoded);
    EXPECT_GE(asked, 1);
    const auto stop = [](void*) { return true; };
    EXPECT_EQ(Outcome(jpeg, Request(kHugeScreen, false, false, {stop, nullptr})),
              TDecodeResult::Interrupted);
  }
}

TEST(RuntimeJpeg, DataThatAreNoJpegAreRejected) {
  const Bytes junk(300, 0x42);
  EXPECT_EQ(Outcome(junk), TDecodeResult::Failed);
  EXPECT_EQ(Outcome(Bytes{}), TDecodeResult::Failed);
  auto truncated = fixtures::MakeJpeg(64, 64, {1, 2, 3});
  truncated.resize(100);  // the header survives, the picture does not
  Outcome(truncated);     // must not crash
}

}  // namespace
}  // namespace lv::testing
