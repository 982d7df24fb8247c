// The slide on every monitor, through the window procedure on a fake screen that paints into
// pixels: two monitors side by side (800 x 600 and 640 x 480 under a 1440 x 600 window), the
// photo at natural size, cut to each monitor, and fitted; and the miniature of a preview.
#include <gtest/gtest.h>

#include <tuple>

#include "runtime/MonitorLayout.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using fixtures::Near;
using fixtures::Rgb;
using runtime::Message;
using runtime::MessageKind;

const Rgb kRed{220, 30, 30}, kBlue{30, 30, 220};
constexpr std::uint32_t kColour = 0x0000C800;  // green as a COLORREF
const Rgb kGreen{0, 200, 0};

// A photo red on its left half and blue on its right.
fixtures::Bytes Halves(int width, int height) {
  fixtures::JpegOptions options;
  options.quality = 95;
  return fixtures::EncodeJpeg(
      width, height, [width](int x, int) { return x < width / 2 ? kRed : kBlue; }, options);
}

// The show of one slide of `photo` on green, painted once on `screen`.
struct Painted {
  CraftedShow file;
  FakeSound sound;
  runtime::TScreenSaver saver;

  Painted(FakeScreen& screen, const fixtures::Bytes& photo, bool fit)
      : file(Payload(
            {{0, 60, kColour}}, {photo}, {},
            fit ? show::kReservedValue | show::kReservedFitToScreen : show::kReservedValue)),
        saver{screen, sound, file.State(), {}} {
    saver.Show.DisplayDepth = screen.depth;
    EXPECT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Create}));
    EXPECT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Timer}));
    EXPECT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Paint}));
  }
};

FakeScreen TwoMonitors() {
  FakeScreen screen;
  screen.size = {1440, 600};
  screen.monitors = {{{0, 0, 800, 600}, {800, 600}}, {{800, 0, 640, 480}, {640, 480}}};
  return screen;
}

void ExpectPixels(const FakeScreen& screen,
                  const std::vector<std::tuple<int, int, Rgb>>& expected) {
  for (const auto& [x, y, colour] : expected) {
    const Rgb seen = screen.Pixel(x, y);
    EXPECT_TRUE(Near(seen, colour, 12))
        << x << "," << y << " shows " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
  }
}

TEST(RuntimeMonitors, APhotoIsCentredOnEachMonitorOnTheSlidesColour) {
  FakeScreen screen = TwoMonitors();
  // 200 x 100: at (300, 250) on the left monitor and at (800 + 220, 190) on the right one.
  Painted show(screen, Halves(200, 100), false);
  ASSERT_EQ(screen.draws.size(), 2u);
  ExpectPixels(screen, {{299, 300, kGreen},
                        {300, 300, kRed},
                        {499, 300, kBlue},
                        {500, 300, kGreen},
                        {420, 249, kGreen},
                        {420, 250, kBlue},
                        {420, 349, kBlue},
                        {420, 350, kGreen},
                        {1019, 240, kGreen},
                        {1020, 240, kRed},
                        {1219, 240, kBlue},
                        {1220, 240, kGreen},
                        {1140, 189, kGreen},
                        {1140, 190, kBlue},
                        {1140, 289, kBlue},
                        {1140, 290, kGreen},
                        {1439, 599, kGreen},
                        {1100, 500, kGreen}});
  EXPECT_TRUE(show.saver.Shrunk.empty());  // both monitors paint the one decoded image
}

TEST(RuntimeMonitors, APhotoLargerThanTheMonitorsIsCutOffAtEachMonitorsEdges) {
  FakeScreen screen = TwoMonitors();
  // 1000 x 700, decoded once for 800 x 600: red and blue meet at each monitor's middle, and
  // the right monitor's part of the image does not reach into the left monitor.
  Painted show(screen, Halves(1000, 700), false);
  EXPECT_EQ(runtime::dib::ReadInfoHeader(show.saver.Show.ImageHeader.data()).Width, 800);
  ExpectPixels(screen, {{0, 0, kRed},
                        {397, 599, kRed},
                        {403, 0, kBlue},
                        {799, 300, kBlue},
                        {800, 0, kRed},
                        {1117, 479, kRed},
                        {1123, 0, kBlue},
                        {1439, 479, kBlue},
                        {1439, 480, kGreen},
                        {800, 599, kGreen}});
  ASSERT_EQ(screen.draws.size(), 2u);
  EXPECT_EQ(screen.draws[1].clip, (runtime::TRect{800, 0, 640, 480}));
}

TEST(RuntimeMonitors, AFitShowFitsEachMonitorFromOneDecode) {
  FakeScreen screen = TwoMonitors();
  // 1280 x 480 fits the left monitor as 800 x 300 at top 150 and the right one as 640 x 240
  // at top 120.
  Painted show(screen, Halves(1280, 480), true);
  EXPECT_EQ(runtime::dib::ReadInfoHeader(show.saver.Show.ImageHeader.data()).Width, 800);
  EXPECT_EQ(show.saver.Shrunk.size(), 1u);
  ExpectPixels(screen, {{0, 149, kGreen},
                        {0, 150, kRed},
                        {396, 449, kRed},
                        {404, 300, kBlue},
                        {799, 449, kBlue},
                        {400, 450, kGreen},
                        {800, 119, kGreen},
                        {800, 120, kRed},
                        {1116, 359, kRed},
                        {1124, 240, kBlue},
                        {1439, 359, kBlue},
                        {1120, 360, kGreen}});
  // A repaint draws the shrunk image again without shrinking anew.
  ASSERT_TRUE(ScreenSaverWndProc(show.saver, Message{MessageKind::Paint}));
  EXPECT_EQ(show.saver.Shrunk.size(), 1u);
}

// A preview of 152 x 112 standing for a 1024 x 768 screen shows the full screen in miniature:
// a 512 x 384 photo centred at (256, 192) becomes 76 x 56 at (38, 28), on any display depth.
TEST(RuntimeMonitors, APreviewShowsTheScreenInMiniature) {
  for (const int depth : {24, 8}) {
    SCOPED_TRACE(depth);
    FakeScreen screen;
    screen.depth = depth;
    screen.size = {152, 112};
    screen.monitors = {{{0, 0, 152, 112}, {1024, 768}}};
    Painted show(screen, Halves(512, 384), false);
    ASSERT_EQ(screen.draws.size(), 1u);
    EXPECT_EQ(screen.draws[0].width, 76);
    EXPECT_EQ(screen.draws[0].height, 56);
    ExpectPixels(screen, {{37, 56, kGreen},
                          {38, 56, kRed},
                          {74, 28, kRed},
                          {78, 83, kBlue},
                          {113, 56, kBlue},
                          {114, 56, kGreen},
                          {75, 27, kGreen},
                          {75, 84, kGreen},
                          {0, 0, kGreen},
                          {151, 111, kGreen}});
  }
}

TEST(RuntimeMonitors, TheDecodeSizeIsTheLargestScreenAnyMonitorStandsFor) {
  EXPECT_EQ(runtime::DecodeSize({{{0, 0, 800, 600}, {800, 600}}, {{800, 0, 640, 900}, {640, 900}}}),
            (runtime::TScreenSize{800, 900}));
  EXPECT_EQ(runtime::DecodeSize({{{0, 0, 152, 112}, {1920, 1080}}}),
            (runtime::TScreenSize{1920, 1080}));
}

}  // namespace
}  // namespace lv::testing
