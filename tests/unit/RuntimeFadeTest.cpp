// The fade: the frames' mixing of two slides over the whole window on two monitors, exact at
// the fade's start, a quarter, half way and its end; and a fade show's frames over a fake
// clock, in a preview's miniature, the slide's time starting when the fade ends.
#include <gtest/gtest.h>

#include <tuple>

#include "runtime/Fade.h"
#include "runtime/Sequencer.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using fixtures::Rgb;
using runtime::TRect;

// A device-independent bitmap of one colour: 24 bits, or 8 bits whose pixels all index the
// colour table's second entry.
struct Dib {
  std::vector<std::uint8_t> header;
  std::vector<std::uint8_t> bits;
  Dib(int width, int height, Rgb colour, int bitCount) {
    header.assign(runtime::dib::kInfoHeaderSize, 0);
    const std::size_t stride = runtime::dib::RowStride(width, bitCount);
    runtime::dib::WriteInfoHeader(
        header.data(),
        {width, height, static_cast<std::uint16_t>(bitCount), bitCount == 8 ? 2u : 0u},
        static_cast<std::uint32_t>(stride * height));
    bits.assign(stride * height, 1);
    if (bitCount == 8) {
      header.insert(header.end(), {9, 9, 9, 0, colour.b, colour.g, colour.r, 0});
      return;
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        std::copy_n(std::array<std::uint8_t, 3>{colour.b, colour.g, colour.r}.data(), 3,
                    bits.data() + y * stride + 3 * x);
  }
  runtime::TPlacedImage At(int left, int top, TRect clip) const {
    return {header.data(), bits.data(), left, top, clip};
  }
};

Rgb FramePixel(const runtime::TSlideImage& frame, int x, int y) {
  const auto info = runtime::dib::ReadInfoHeader(frame.Header.data());
  const std::uint8_t* at =
      frame.Bits.data() + (info.Height - 1 - y) * runtime::dib::RowStride(info.Width, 24) + 3 * x;
  return {at[2], at[1], at[0]};
}

TEST(RuntimeFade, FramesMixBothSlidesOnEveryMonitorColoursIncluded) {
  // An 8 x 4 window: monitor A is (0, 0) 4 x 4, monitor B (4, 0) 4 x 3; the window's row 3 right
  // of A lies on no monitor. The outgoing slide is black with a 24-bit image at (3, 2) on A,
  // which A cuts to one column, and at (5, 0) on B; the incoming one is white with an 8-bit
  // image at (1, 1) on A and at (6, 2) on B.
  const TRect a{0, 0, 4, 4}, b{4, 0, 4, 3};
  const Rgb f{200, 100, 40}, t{100, 0, 240};
  const Dib from(2, 2, f, 24), to(1, 1, t, 8);
  const runtime::TSlideLayer out{0x000000, {from.At(3, 2, a), from.At(5, 0, b)}};
  const runtime::TSlideLayer in{0xFFFFFF, {to.At(1, 1, a), to.At(6, 2, b)}};
  struct Case {
    int x, y;
    std::array<Rgb, 4> at;  // weights 0, 64, 128, 256
  };
  const std::array<Rgb, 4> blackToWhite{
      Rgb{0, 0, 0}, {64, 64, 64}, {128, 128, 128}, {255, 255, 255}};
  const std::array<Rgb, 4> blackToT{Rgb{0, 0, 0}, {25, 0, 60}, {50, 0, 120}, {100, 0, 240}};
  const std::array<Rgb, 4> fToWhite{
      Rgb{200, 100, 40}, {214, 139, 94}, {228, 178, 148}, {255, 255, 255}};
  const std::vector<Case> cases = {
      {0, 0, blackToWhite},                    // both colours
      {1, 1, blackToT},                        // the incoming image on A
      {3, 2, fToWhite},                        // the outgoing image on A, cut at A's edge
      {4, 2, blackToWhite},                    // where it would have gone on B
      {5, 0, fToWhite},                        // the outgoing image on B
      {6, 1, fToWhite},     {6, 2, blackToT},  // the incoming image on B
      {5, 3, blackToWhite},                    // on no monitor
      {7, 3, blackToWhite},
  };
  runtime::TSlideImage frame;
  for (const auto& [index, weight] :
       std::vector<std::pair<int, int>>{{0, 0}, {1, 64}, {2, 128}, {3, 256}}) {
    runtime::MixFrame(out, in, weight, {8, 4}, frame);
    for (const Case& c : cases) {
      const Rgb seen = FramePixel(frame, c.x, c.y);
      const Rgb want = c.at[index];
      EXPECT_TRUE(seen.r == want.r && seen.g == want.g && seen.b == want.b)
          << "weight " << weight << " at " << c.x << "," << c.y << ": " << int(seen.r) << ","
          << int(seen.g) << "," << int(seen.b);
    }
  }
}

TEST(RuntimeFade, AFadeLastsASecondOrHalfTheSlideAndWeighsItsTime) {
  using std::chrono::milliseconds;
  EXPECT_EQ(runtime::FadeLength(5000), milliseconds(1000));
  EXPECT_EQ(runtime::FadeLength(1000), milliseconds(500));
  EXPECT_EQ(runtime::FadeLength(10), milliseconds(5));
  EXPECT_EQ(runtime::FadeWeight(milliseconds(0), milliseconds(1000)), 0);
  EXPECT_EQ(runtime::FadeWeight(milliseconds(250), milliseconds(1000)), 64);
  EXPECT_EQ(runtime::FadeWeight(milliseconds(500), milliseconds(1000)), 128);
  EXPECT_EQ(runtime::FadeWeight(milliseconds(1000), milliseconds(1000)), runtime::kFadeWeights);
  EXPECT_EQ(runtime::FadeWeight(milliseconds(3000), milliseconds(1000)), runtime::kFadeWeights);
}

TEST(RuntimeFade, AFadeShowsMiniatureFadesInFramesAndTimesTheSlideFromTheFadesEnd) {
  // A preview's miniature: the 1024 x 768 screen in 152 x 112. Red photos of 512 x 384 on
  // black, then blue ones on white, two seconds each: the fade lasts one second.
  using runtime::Message;
  using runtime::MessageKind;
  using namespace std::chrono_literals;
  CraftedShow file{Payload(
      {{0, 2, 0x00000000}, {1, 2, 0x00FFFFFF}},
      {fixtures::MakeJpeg(512, 384, {255, 0, 0}), fixtures::MakeJpeg(512, 384, {0, 0, 255})}, {},
      show::kReservedValue | show::kReservedFade)};
  FakeScreen screen;
  screen.paintPixels = true;
  screen.size = {152, 112};
  screen.monitors = {{{0, 0, 152, 112}, {1024, 768}}};
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};
  ASSERT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Create}));
  const auto tick = [&] { return ScreenSaverWndProc(saver, Message{MessageKind::Timer}); };
  ASSERT_TRUE(tick());
  EXPECT_EQ(screen.timer, 2000u);
  EXPECT_TRUE(fixtures::Near(screen.Pixel(75, 55), {255, 0, 0}, 2));
  ASSERT_TRUE(tick());           // the fade's start: the first slide still
  EXPECT_EQ(screen.timer, 20u);  // frames at the display's 50 Hz
  EXPECT_TRUE(fixtures::Near(screen.Pixel(75, 55), {255, 0, 0}, 2));
  screen.clock += 500ms;
  ASSERT_TRUE(tick());
  EXPECT_EQ(screen.timer, 20u);
  EXPECT_TRUE(fixtures::Near(screen.Pixel(75, 55), {128, 0, 127}, 2));  // the photos mixed
  EXPECT_TRUE(fixtures::Near(screen.Pixel(5, 5), {128, 128, 128}, 0));  // the colours mixed
  ASSERT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Paint}));  // the frame again
  EXPECT_TRUE(fixtures::Near(screen.Pixel(5, 5), {128, 128, 128}, 0));
  screen.clock += 500ms;
  const int paints = screen.paints;
  ASSERT_TRUE(tick());  // the fade's end: the second slide, whose two seconds start now
  EXPECT_EQ(screen.timer, 2000u);
  EXPECT_EQ(screen.paintsAtTimer.back(), paints + 1);
  EXPECT_TRUE(fixtures::Near(screen.Pixel(75, 55), {0, 0, 255}, 2));
  EXPECT_TRUE(fixtures::Near(screen.Pixel(5, 5), {255, 255, 255}, 0));
  EXPECT_FALSE(saver.Fading.has_value());
  EXPECT_TRUE(saver.Frame.Bits.empty());  // the window-sized frame is not kept past its fade
  ASSERT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Paint}));  // the slide again
  EXPECT_TRUE(fixtures::Near(screen.Pixel(75, 55), {0, 0, 255}, 2));
}

TEST(RuntimeFade, AZeroSecondSlideComesWithoutAFadeAndTheSlideAfterItFadesIn) {
  CraftedShow file{
      Payload({{0, 2, 0}, {1, 0, 0x00FFFFFF}, {0, 2, 0}},
              {fixtures::MakeJpeg(8, 8, {255, 0, 0}), fixtures::MakeJpeg(8, 8, {0, 0, 255})}, {},
              show::kReservedValue | show::kReservedFade)};
  FakeScreen screen;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};
  ASSERT_TRUE(ScreenSaverWndProc(saver, runtime::Message{runtime::MessageKind::Create}));
  const auto tick = [&] {
    return ScreenSaverWndProc(saver, runtime::Message{runtime::MessageKind::Timer});
  };
  ASSERT_TRUE(tick());
  ASSERT_TRUE(tick());  // the 0-second slide: painted at once, no frame mixed
  EXPECT_FALSE(saver.Fading.has_value());
  ASSERT_EQ(screen.timerPeriods.size(), 2u);
  EXPECT_EQ(screen.timerPeriods[0], 2000u);
  EXPECT_GE(screen.timerPeriods[1], 20u);  // a frame at 50 Hz, or four times its decode
  ASSERT_TRUE(tick());                     // the 2-second slide after it fades in
  EXPECT_TRUE(saver.Fading.has_value());
}

TEST(RuntimeFade, AShowWithoutTheFadeBitCutsFromSlideToSlide) {
  CraftedShow file{
      Payload({{0, 2, 0}, {1, 2, 0x00FFFFFF}},
              {fixtures::MakeJpeg(8, 8, {255, 0, 0}), fixtures::MakeJpeg(8, 8, {0, 0, 255})})};
  FakeScreen screen;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};
  ASSERT_TRUE(ScreenSaverWndProc(saver, runtime::Message{runtime::MessageKind::Create}));
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(ScreenSaverWndProc(saver, runtime::Message{runtime::MessageKind::Timer}));
  EXPECT_EQ(screen.timerPeriods, (std::vector<std::uint32_t>{2000, 2000}));
  EXPECT_FALSE(saver.Fading.has_value());
}

}  // namespace
}  // namespace lv::testing
