// The runtime on two monitors side by side (tests/support/TwoMonitors.h), run by
// e2e_runtime_monitors and e2e_runtime_wine_monitors on a 1440 x 600 screen whose RandR
// monitors the fixture sets. Every monitor shows the slide on its own; input on either ends it.
#include "tests/e2e/RuntimeE2E.h"
#include "tests/support/TwoMonitors.h"

namespace lv::testing {

using namespace std::chrono_literals;
using namespace two_monitors;

void TwoMonitorsE2E::SetUp() {
  ASSERT_TRUE(screen_.Connected()) << "run under tests/e2e/with-xvfb 1440x600";
  ASSERT_EQ(screen_.Width(), two_monitors::kWidth);
  ASSERT_EQ(screen_.Height(), two_monitors::kHeight);
  // Set afresh: the server keeps them from the test before.
  for (const char* name : {"left", "right"}) RunToEnd({"/usr/bin/xrandr", "--delmonitor", name});
  ASSERT_EQ(RunToEnd({"/usr/bin/xrandr", "--setmonitor", "left", "800/212x600/159+0+0", "screen"}),
            0);
  ASSERT_EQ(RunToEnd({"/usr/bin/xrandr", "--setmonitor", "right", "640/169x480/127+800+0", "none"}),
            0);
  MovePointer(100, 100);
}

std::string TwoMonitorsE2E::Halves(int width, int height) const {
  return Photo("halves.jpg", two_monitors::Halves(width, height));
}

namespace {

// The photo centred on each monitor and the slide's colour elsewhere; a key, or a move of
// three pixels on either monitor, ends the show.
TEST_P(TwoMonitorsE2E, EachMonitorShowsThePhotoCentredAndInputOnEitherEndsTheShow) {
  const auto show = Show({Halves(200, 100) + ":60:" + Hex(kGreen)});
  struct End {
    const char* name;
    int x, y;  // where the pointer is when the show starts
    std::vector<std::string> input;
  };
  const End ends[] = {{"a key", 100, 100, {"key", "a"}},
                      {"a move on the left monitor", 100, 100, {"mousemove", "103", "100"}},
                      {"a move on the right monitor", 1100, 300, {"mousemove", "1100", "303"}}};
  bool checked = false;
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    MovePointer(end.x, end.y);
    Process run = Start(show);
    ASSERT_TRUE(WaitForPixel(1140, 240, kBlue)) << "shows " << Describe(Pixel(1140, 240));
    ASSERT_TRUE(WaitForPixel(420, 300, kBlue)) << "shows " << Describe(Pixel(420, 300));
    if (!checked) ExpectPixels(NaturalPixels(), 12);
    checked = true;
    Input(end.input);
    EXPECT_EQ(run.Wait(), 0);
    ASSERT_TRUE(WaitForPixel(1140, 240, fixtures::Rgb{}, 5s) ||
                !fixtures::Near(Pixel(1140, 240), kBlue));
  }
}

TEST_P(TwoMonitorsE2E, AFitShowFitsEachMonitor) {
  Process run = Start(Show({"--fit", Halves(1280, 480) + ":60:" + Hex(kGreen)}));
  ASSERT_TRUE(WaitForPixel(1300, 300, kBlue)) << "shows " << Describe(Pixel(1300, 300));
  ASSERT_TRUE(WaitForPixel(200, 300, kRed)) << "shows " << Describe(Pixel(200, 300));
  ExpectPixels(FitPixels(), 12);
}

}  // namespace
}  // namespace lv::testing
