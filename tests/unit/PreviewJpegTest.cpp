#include "PreviewJpeg.h"

#include <gtest/gtest.h>

#include "Fixtures.h"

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
  WriteFile(dir / "c.jpg", MakeJpeg(16, 16, {200, 100, 50}));
  WriteFile(dir / "g.jpg", MakeJpeg(16, 16, {90, 0, 0}, /*grayscale=*/true));
  const std::pair<std::string, fixtures::Rgb> photos[] = {{"c.jpg", {200, 100, 50}},
                                                          {"g.jpg", {90, 90, 90}}};
  for (const auto& [name, rgb] : photos) {
    TPreviewJpeg jpeg;
    ASSERT_FALSE(jpeg.LoadFromFile((dir / name).string()).has_value());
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
  EXPECT_NE(notOpened->find("No such file or directory"), std::string::npos) << *notOpened;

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

}  // namespace
}  // namespace lv
