// The slide on every monitor, through the window procedure on a fake screen that paints into
// pixels: two monitors side by side (800 x 600 and 640 x 480 under a 1440 x 600 window), the
// photo at natural size, cut to each monitor, and fitted; and the miniature of a preview.
#include <gtest/gtest.h>

#include "runtime/MonitorLayout.h"
#include "tests/support/TwoMonitors.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using fixtures::Near;
using fixtures::Rgb;
using runtime::Message;
using runtime::MessageKind;

using namespace two_monitors;
constexpr std::uint32_t kColour = 0x0000C800;  // kGreen as a COLORREF

// The show of one slide of `photo` on green, painted once on `screen` by its first tick.
struct Painted {
  CraftedShow file;
  FakeSound sound;
  runtime::TScreenSaver saver;

  Painted(FakeScreen& screen, const fixtures::Bytes& photo, bool fit)
      : file(Payload(
            {{0, 60, kColour}}, {photo}, {},
            fit ? show::kReservedValue | show::kReservedFitToScreen : show::kReservedValue)),
        saver{screen, sound, file.State(), {}} {
    screen.paintPixels = true;
    saver.Show.DisplayDepth = screen.depth;
    EXPECT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Create}));
    EXPECT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Timer}));
  }
};

FakeScreen TwoMonitors() {
  FakeScreen screen;
  screen.size = {kWidth, kHeight};
  screen.monitors = {{{0, 0, 800, 600}, {800, 600}}, {{800, 0, 640, 480}, {640, 480}}};
  return screen;
}

void ExpectPixels(const FakeScreen& screen, const Pixels& expected) {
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
  ExpectPixels(screen, NaturalPixels());
  EXPECT_TRUE(show.saver.Shrunk.empty());  // both monitors paint the one decoded image
  // The colour around the photos, the part of the window below the right monitor too: each
  // pixel painted once.
  EXPECT_EQ(screen.fewestCoats, 1);
  EXPECT_EQ(screen.mostCoats, 1);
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
  EXPECT_EQ(screen.mostCoats, 1);
}

TEST(RuntimeMonitors, AFitShowFitsEachMonitorFromOneDecode) {
  FakeScreen screen = TwoMonitors();
  // 1280 x 480 fits the left monitor as 800 x 300 at top 150 and the right one as 640 x 240
  // at top 120.
  Painted show(screen, Halves(1280, 480), true);
  EXPECT_EQ(runtime::dib::ReadInfoHeader(show.saver.Show.ImageHeader.data()).Width, 800);
  EXPECT_EQ(show.saver.Shrunk.size(), 1u);
  ExpectPixels(screen, FitPixels());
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
