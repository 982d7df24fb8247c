#include "wizard/core/PreviewJpeg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>

#include "platform/ErrorText.h"
#include "tests/support/Fixtures.h"
#include "tests/unit/JpegCases.h"
#include "tests/unit/OrientationCases.h"

namespace lv {
namespace {

using fixtures::MakeJpeg;
using fixtures::TempDir;
using fixtures::WriteFile;

// The JPEG without its marker segments of one kind (before the scan data).
fixtures::Bytes WithoutSegments(const fixtures::Bytes& jpeg, std::uint8_t marker) {
  fixtures::Bytes out(jpeg.begin(), jpeg.begin() + 2);  // SOI
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
    const std::size_t length = std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
    if (jpeg[at + 1] != marker)
      out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + at + 2 + length);
    at += 2 + length;
  }
  out.insert(out.end(), jpeg.begin() + at, jpeg.end());
  return out;
}

struct ScaleCase {
  int width, height, minWidth, minHeight, decodedWidth, decodedHeight;
};

TEST(PreviewJpeg, DecodesAtTheSmallestScaleNotBelowTheWantedSize) {
  TempDir dir;
  const ScaleCase cases[] = {
      {800, 600, 117, 88, 200, 150},    // 2/8: 1/8 would give 100 x 75
      {1600, 1200, 117, 88, 200, 150},  // 1/8
      {100, 80, 100, 80, 100, 80},      // 8/8
      {300, 200, 75, 50, 75, 50},       // 2/8 exactly
      {1, 1000, 0, 117, 1, 125},        // 1/8, widths round up
  };
  for (const auto& c : cases) {
    const auto path = dir / "photo.jpg";
    WriteFile(path, MakeJpeg(c.width, c.height, {200, 100, 50}));
    TPreviewJpeg jpeg;
    ASSERT_FALSE(jpeg.LoadFromFile(path.string()).has_value());
    EXPECT_EQ(jpeg.Width(), c.width);
    EXPECT_EQ(jpeg.Height(), c.height);
    TPreviewPixels pixels;
    ASSERT_FALSE(jpeg.Decode(c.minWidth, c.minHeight, pixels).has_value());
    EXPECT_EQ(pixels.Width, c.decodedWidth) << c.width << " x " << c.height;
    EXPECT_EQ(pixels.Height, c.decodedHeight) << c.width << " x " << c.height;
    ASSERT_EQ(pixels.Bytes.size(), std::size_t(4) * c.decodedWidth * c.decodedHeight);
  }
}

TEST(PreviewJpeg, PixelsAreBlueGreenRedOpaque) {
  TempDir dir;
  // The third in a folder named in Chinese, under a name with an emoji.
  const std::string wide = "\xE7\x85\xA7\xE7\x89\x87/\xF0\x9F\x8C\x85.jpg";
  std::filesystem::create_directory(dir / "\xE7\x85\xA7\xE7\x89\x87");
  WriteFile(dir / "c.jpg", MakeJpeg(16, 16, {200, 100, 50}));
  WriteFile(dir / "g.jpg", MakeJpeg(16, 16, {90, 0, 0}, /*grayscale=*/true));
  WriteFile(dir / wide, MakeJpeg(16, 16, {30, 60, 220}));
  const std::pair<std::string, fixtures::Rgb> photos[] = {
      {"c.jpg", {200, 100, 50}}, {"g.jpg", {90, 90, 90}}, {wide, {30, 60, 220}}};
  for (const auto& [name, rgb] : photos) {
    TPreviewJpeg jpeg;
    ASSERT_FALSE(jpeg.LoadFromFile(fixtures::Utf8Path(dir / name)).has_value());
    TPreviewPixels pixels;
    ASSERT_FALSE(jpeg.Decode(16, 16, pixels).has_value());
    EXPECT_NEAR(pixels.Bytes[0], rgb.b, 3) << name;
    EXPECT_NEAR(pixels.Bytes[1], rgb.g, 3) << name;
    EXPECT_NEAR(pixels.Bytes[2], rgb.r, 3) << name;
    EXPECT_EQ(pixels.Bytes[3], 0xFF) << name;
  }
}

TEST(PreviewJpeg, FailuresCarryTheFileSystemsOrTheDecodersMessage) {
  TempDir dir;
  TPreviewJpeg missing;
  const auto notOpened = missing.LoadFromFile((dir / "gone.jpg").string());
  ASSERT_TRUE(notOpened.has_value());
  // In the system's own words: the C library's on Linux, the message table's on Windows.
#ifdef _WIN32
  const std::string missingText = platform::ErrorText(ENOENT);
  EXPECT_EQ(notOpened->find("No such file or directory"), std::string::npos) << *notOpened;
#else
  const std::string missingText = "No such file or directory";
#endif
  EXPECT_NE(notOpened->find(missingText), std::string::npos) << *notOpened;

  WriteFile(dir / "text.jpg", {'h', 'e', 'l', 'l', 'o'});
  TPreviewJpeg text;
  const auto notJpeg = text.LoadFromFile((dir / "text.jpg").string());
  ASSERT_TRUE(notJpeg.has_value());
  EXPECT_NE(notJpeg->find("Not a JPEG file"), std::string::npos) << *notJpeg;

  // Without its quantisation tables the header still reads; the decode fails.
  WriteFile(dir / "noquant.jpg", WithoutSegments(MakeJpeg(64, 64, {1, 2, 3}), 0xDB));
  TPreviewJpeg noQuant;
  ASSERT_FALSE(noQuant.LoadFromFile((dir / "noquant.jpg").string()).has_value());
  TPreviewPixels pixels;
  const auto notDecoded = noQuant.Decode(64, 64, pixels);
  ASSERT_TRUE(notDecoded.has_value());
  EXPECT_NE(notDecoded->find("Quantization table"), std::string::npos) << *notDecoded;
  EXPECT_TRUE(pixels.Bytes.empty());

  // A file cut short decodes with a warning: what is there shows.
  auto cut = MakeJpeg(256, 256, {1, 2, 3}, false, /*pattern=*/true);
  cut.resize(cut.size() * 2 / 3);
  WriteFile(dir / "cut.jpg", cut);
  TPreviewJpeg truncated;
  ASSERT_FALSE(truncated.LoadFromFile((dir / "cut.jpg").string()).has_value());
  EXPECT_FALSE(truncated.Decode(256, 256, pixels).has_value());
  EXPECT_EQ(pixels.Width, 256);
}

// The preview's pixel (x, y) of a top-down, four bytes a pixel picture.
fixtures::Rgb At(const TPreviewPixels& pixels, int x, int y) {
  const std::uint8_t* p = pixels.Bytes.data() + (std::size_t(y) * pixels.Width + x) * 4;
  return {p[2], p[1], p[0]};
}

TEST(PreviewJpeg, TheCamerasOrientationStandsThePreviewUpright) {
  TempDir dir;
  for (const testing::OrientationCase& c : testing::kOrientationCases) {
    SCOPED_TRACE(c.orientation);
    WriteFile(dir / "turned.jpg", testing::QuarteredPhoto(c.orientation));
    TPreviewJpeg jpeg;
    ASSERT_FALSE(jpeg.LoadFromFile((dir / "turned.jpg").string()).has_value());
    // The fitted size follows from the upright size.
    EXPECT_EQ(jpeg.Width(), c.turned ? 32 : 64);
    EXPECT_EQ(jpeg.Height(), c.turned ? 64 : 32);
    TPreviewPixels pixels;
    ASSERT_FALSE(jpeg.Decode(jpeg.Width(), jpeg.Height(), pixels).has_value());
    ASSERT_EQ(pixels.Width, jpeg.Width());
    ASSERT_EQ(pixels.Height, jpeg.Height());
    const int right = pixels.Width - 3, bottom = pixels.Height - 3;
    EXPECT_TRUE(fixtures::Near(At(pixels, 2, 2), c.topLeft, testing::kQuarterTolerance));
    EXPECT_TRUE(fixtures::Near(At(pixels, right, 2), c.topRight, testing::kQuarterTolerance));
    EXPECT_TRUE(fixtures::Near(At(pixels, 2, bottom), c.bottomLeft, testing::kQuarterTolerance));
    EXPECT_TRUE(
        fixtures::Near(At(pixels, right, bottom), c.bottomRight, testing::kQuarterTolerance));
    // Scaled down, the wanted size counts upright too.
    TPreviewJpeg again;
    ASSERT_FALSE(again.LoadFromFile((dir / "turned.jpg").string()).has_value());
    ASSERT_FALSE(again.Decode(jpeg.Width() / 4, jpeg.Height() / 4, pixels).has_value());
    EXPECT_EQ(pixels.Width, jpeg.Width() / 4);
    EXPECT_EQ(pixels.Height, jpeg.Height() / 4);
  }
}

TEST(PreviewJpeg, CmykAndYcckPhotosShowTheirColours) {
  TempDir dir;
  for (const auto colours : {fixtures::JpegColours::Cmyk, fixtures::JpegColours::Ycck}) {
    fixtures::JpegOptions options;
    options.colours = colours;
    WriteFile(dir / "print.jpg", fixtures::EncodeJpeg(
                                     32, 32,
                                     [](int, int) {
                                       return fixtures::Rgb{200, 100, 50};
                                     },
                                     options));
    TPreviewJpeg jpeg;
    ASSERT_FALSE(jpeg.LoadFromFile((dir / "print.jpg").string()).has_value());
    TPreviewPixels pixels;
    ASSERT_FALSE(jpeg.Decode(16, 16, pixels).has_value());
    EXPECT_EQ(pixels.Width, 16);
    EXPECT_TRUE(fixtures::Near(At(pixels, 8, 8), {200, 100, 50}, 8));
    EXPECT_EQ(pixels.Bytes[3], 0xFF);
  }
}

// What no real photo asks for is refused at once: files that are not regular files, huge
// files that are not JPEG, headers that claim too many pixels, endless scans.
TEST(PreviewJpeg, FilesThatWouldCostMoreThanAnyPhotoAreRefusedEarly) {
  TempDir dir;
  const auto message = [](const std::string& path) {
    TPreviewJpeg jpeg;
    auto error = jpeg.LoadFromFile(path);
    if (!error) {
      TPreviewPixels pixels;
      error = jpeg.Decode(117, 117, pixels);
      EXPECT_TRUE(!error || pixels.Bytes.empty());
    }
    return error.value_or("");
  };
#ifndef _WIN32
  // A FIFO named like a photo: opening it does not wait for a writer.
  const auto fifo = (dir / "fifo.jpg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(message(fifo).find("not a regular file"), std::string::npos) << message(fifo);
#endif
  // A folder.
  std::filesystem::create_directory(dir / "folder.jpg");
  EXPECT_NE(message((dir / "folder.jpg").string()).find("Is a directory"), std::string::npos);
  // Three gigabytes that are no JPEG (a sparse file): refused after its first bytes.
  const auto huge = (dir / "huge.jpg").string();
  WriteFile(huge, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'});
  std::filesystem::resize_file(huge, 3LL << 30);
  EXPECT_NE(message(huge).find("Not a JPEG file"), std::string::npos) << message(huge);
  // A small file whose header claims 65,500 x 65,500 pixels.
  WriteFile(dir / "bomb.jpg", fixtures::WithFrameSize(MakeJpeg(64, 64, {1, 2, 3}), 65500, 65500));
  EXPECT_NE(message((dir / "bomb.jpg").string()).find("too many pixels"), std::string::npos);
  // A progressive photo with one scan repeated thousands of times.
  fixtures::JpegOptions progressive;
  progressive.progressive = true;
  WriteFile(dir / "scans.jpg",
            fixtures::WithLastScanRepeated(
                fixtures::EncodeJpeg(64, 64, fixtures::DetailedPixel, progressive), 5000));
  EXPECT_NE(message((dir / "scans.jpg").string()).find("Too many scans"), std::string::npos);

  // The preview's own bounds are tighter than the show's. A photo of a little more scans than
  // the preview takes:
  WriteFile(dir / "101.jpg", fixtures::WithLastScanRepeated(
                                 fixtures::EncodeJpeg(64, 64, fixtures::DetailedPixel, progressive),
                                 kPreviewMaxScans));
  EXPECT_NE(message((dir / "101.jpg").string()).find("Too many scans"), std::string::npos);
  // A few hundred kilobytes whose 16000 x 16000 pixels would need 768 MB of coefficients:
  // refused before any of them is allocated.
  WriteFile(dir / "memory.jpg", fixtures::ProgressiveBomb(16000, 16000, 999));
  EXPECT_NE(message((dir / "memory.jpg").string()).find("needs too much memory"), std::string::npos)
      << message((dir / "memory.jpg").string());
}

// A decode asked to stop ends at once, reporting itself interrupted, and delivers nothing.
TEST(PreviewJpeg, ADecodeAskedToStopEndsAtOnce) {
  TempDir dir;
  fixtures::JpegOptions progressive;
  progressive.progressive = true;
  const fixtures::Bytes photos[] = {
      MakeJpeg(400, 300, {200, 100, 50}),
      fixtures::EncodeJpeg(400, 300, fixtures::DetailedPixel, progressive)};
  for (const auto& photo : photos) {
    WriteFile(dir / "photo.jpg", photo);
    std::atomic<bool> stop{false};
    TPreviewJpeg jpeg(&stop);
    ASSERT_FALSE(jpeg.LoadFromFile((dir / "photo.jpg").string()).has_value());
    stop = true;
    TPreviewPixels pixels;
    EXPECT_EQ(jpeg.Decode(117, 88, pixels).value_or(""), "Interrupted");
    EXPECT_TRUE(pixels.Bytes.empty());
  }
}

}  // namespace
}  // namespace lv
