// The sequencer over a fake screen: each slide's photo decoded ahead while the slide before it
// stands, its time counted from its paint, a late decode waited for, input that ends the show
// during a decode ahead, and the random order of a shuffled show.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "runtime/Sequencer.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using runtime::Message;
using runtime::MessageKind;

int Width(const runtime::TShowState& show) {
  return runtime::dib::ReadInfoHeader(show.ImageHeader.data()).Width;
}

struct Sequence {
  CraftedShow file;
  FakeScreen screen;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};

  explicit Sequence(const Bytes& payload) : file(payload) {
    EXPECT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Create}));
    screen.queue.clear();  // the first tick, which the test delivers itself
  }
  bool Tick() { return ScreenSaverWndProc(saver, Message{MessageKind::Timer}); }
};

TEST(RuntimeSequencer, EachSlideIsPaintedThenTimedAndTheNextPhotoDecodesAhead) {
  Sequence show{
      Payload({{0, 3, 0x00112233}, {1, 7, 0x00445566}, {2, 0, 0x00778899}},
              {fixtures::MakeJpeg(11, 5, {200, 30, 30}), fixtures::MakeJpeg(13, 5, {30, 200, 30}),
               fixtures::MakeJpeg(17, 5, {30, 30, 200})})};
  const std::vector<int> widths = {11, 13, 17, 11};
  const std::vector<std::uint16_t> next = {1, 2, 0, 1};
  for (std::size_t i = 0; i < widths.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(show.Tick());
    EXPECT_EQ(Width(show.saver.Show), widths[i]);
    // The timer was set once the slide had been painted, not before.
    EXPECT_EQ(show.screen.paintsAtTimer.back(), static_cast<int>(i) + 1);
    // The next entry's photo decodes while this slide stands.
    EXPECT_TRUE(show.saver.Show.Next->Holds(next[i]));
  }
  // The 0-second slide stands a frame (at 50 Hz), or longer where its photo took long to decode.
  const std::vector<std::uint32_t>& periods = show.screen.timerPeriods;
  ASSERT_EQ(periods.size(), 4u);
  EXPECT_EQ(periods[0], 3000u);
  EXPECT_EQ(periods[1], 7000u);
  EXPECT_GE(periods[2], 20u);
  EXPECT_EQ(periods[3], 3000u);
}

TEST(RuntimeSequencer, ADecodeSlowerThanTheSlidesTimeIsWaitedForWithTheSlideStanding) {
  Sequence show{Payload({{0, 0, 0x00112233}, {1, 1, 0x00445566}},
                        {fixtures::MakeJpeg(11, 5, {200, 30, 30}), SlowPhoto(4000, 1000)})};
  ASSERT_TRUE(show.Tick());
  const int checks = show.screen.endChecks;
  ASSERT_TRUE(show.Tick());                      // at once: the slow photo is still decoding
  EXPECT_GT(show.screen.endChecks, checks + 1);  // waited, asking for end requests
  EXPECT_EQ(show.screen.draws.size(), 2u);
  EXPECT_EQ(show.screen.draws.back().width, 1024);  // the slow photo, shown whole
  EXPECT_EQ(show.screen.paintsAtTimer.back(), 2);
  EXPECT_EQ(show.screen.timer, 1000u);
}

TEST(RuntimeSequencer, InputDuringADecodeAheadEndsTheShowAtOnce) {
  using Clock = std::chrono::steady_clock;
  const Bytes slow = SlowPhoto();
  // What the photo's whole decode takes here, the release of its memory included (which a
  // stopped decode needs too, and which takes long under the address sanitizer).
  const auto start = Clock::now();
  runtime::TSlideImage whole;
  runtime::TSlideRequest request;
  request.Screen = {1024, 768};
  ASSERT_EQ(runtime::DecodeJpeg(slow.data(), slow.size(), request, whole),
            runtime::TDecodeResult::Decoded);
  const auto wholeDecode = Clock::now() - start;
  Sequence show{Payload({{0, 5, 0x00112233}, {1, 5, 0x00445566}},
                        {fixtures::MakeJpeg(11, 5, {200, 30, 30}), slow})};
  ASSERT_TRUE(show.Tick());
  ASSERT_TRUE(show.saver.Show.Next->Holds(1));
  show.screen.input.push_back(Message{MessageKind::KeyDown});
  const auto before = Clock::now();
  EXPECT_TRUE(Pump(show.saver, show.screen));
  // The decode of the photo that takes seconds was stopped, not finished.
  EXPECT_LT(Clock::now() - before, wholeDecode / 2);
  EXPECT_FALSE(show.saver.Show.Next->Holds(1));
  EXPECT_EQ(show.screen.Count(MessageKind::Quit), 1);
  EXPECT_EQ(show.screen.draws.size(), 1u);
}

TEST(RuntimeSequencer, APhotoOnTheScreenIsNotDecodedAgainForTheNextSlide) {
  // One photo in two slides of their own colours: decoded once, painted at every tick.
  Sequence show{Payload({{0, 1, 0x00112233}, {0, 2, 0x00445566}},
                        {fixtures::MakeJpeg(11, 5, {200, 30, 30})})};
  for (int tick = 0; tick < 4; ++tick) {
    SCOPED_TRACE(tick);
    ASSERT_TRUE(show.Tick());
    EXPECT_FALSE(show.saver.Show.Next->Holds(0));
    EXPECT_FALSE(show.saver.Show.Next->Holds(1));
    EXPECT_EQ(Width(show.saver.Show), 11);
    EXPECT_EQ(show.screen.fills.back().colorref, tick % 2 == 0 ? 0x00112233u : 0x00445566u);
  }
  EXPECT_EQ(show.screen.draws.size(), 4u);
}

// Slides of 0 seconds change at every frame of the display. Where they cycle through one or two
// photos, the image of the slide on the screen and of the one before it are kept: after the
// first round no photo is decoded again.
TEST(RuntimeSequencer, ACycleOfZeroSecondSlidesOfOneOrTwoPhotosDecodesEachPhotoOnce) {
  const Bytes photos[] = {fixtures::MakeJpeg(11, 5, {200, 30, 30}),
                          fixtures::MakeJpeg(13, 5, {30, 200, 30})};
  for (const std::uint16_t second : {0, 1}) {
    SCOPED_TRACE(second == 0 ? "one photo" : "two photos");
    Sequence show{Payload({{0, 0, 0x00112233}, {second, 0, 0x00445566}}, {photos[0], photos[1]})};
    for (int tick = 0; tick < 8; ++tick) {
      SCOPED_TRACE(tick);
      ASSERT_TRUE(show.Tick());
      EXPECT_EQ(Width(show.saver.Show), tick % 2 == 0 || second == 0 ? 11 : 13);
      EXPECT_EQ(show.screen.fills.back().colorref, tick % 2 == 0 ? 0x00112233u : 0x00445566u);
      // Nothing decodes ahead once both images are held; the slides stand a frame at 50 Hz.
      if (tick >= 1) {
        EXPECT_FALSE(show.saver.Show.Next->Holds(0));
        EXPECT_FALSE(show.saver.Show.Next->Holds(1));
      }
      if (tick >= 2) {
        EXPECT_EQ(show.screen.timer, 20u);
      }
    }
  }
}

// Where 0-second slides cycle through more photos, each is decoded at its turn, and its slide
// stands four times as long as the decode took: decoding them keeps a core busy a quarter of
// the time at most, however long their photos take.
TEST(RuntimeSequencer, AZeroSecondSlideStandsFourTimesAsLongAsItsPhotoTookToDecode) {
  Sequence show{Payload({{0, 0, 0x00112233}, {1, 0, 0x00445566}, {2, 0, 0x00778899}},
                        {fixtures::MakeJpeg(11, 5, {200, 30, 30}), SlowPhoto(4000, 2000),
                         fixtures::MakeJpeg(17, 5, {30, 30, 200})})};
  ASSERT_TRUE(show.Tick());
  ASSERT_TRUE(show.saver.Show.Next->Holds(1));
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(show.Tick());  // waits for the slow photo, which began decoding before it
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - before);
  ASSERT_GT(waited.count(), 20);
  // Four times the decode, which is most of the wait (the wait also holds the tick's paint).
  EXPECT_GE(show.screen.timer, 3 * waited.count());
  EXPECT_TRUE(show.saver.Show.Next->Holds(2));  // the third photo decodes while it stands
}

// A shuffled show of `count` slides, each with its own time and colour.
Bytes ShuffledShow(int count) {
  show::TOrder order;
  std::vector<Bytes> photos;
  for (int i = 0; i < count; ++i) {
    order.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1),
                     static_cast<std::uint32_t>(0x010101 * (i + 1))});
    photos.push_back(fixtures::MakeJpeg(4 + i, 3, {static_cast<std::uint8_t>(10 * i), 0, 0}));
  }
  return Payload(order, photos, {}, show::kReservedValue | show::kReservedShuffle);
}

TEST(RuntimeSequencer, AShuffledShowShowsEverySlideOncePerRoundNeverTwiceInARow) {
  for (const int count : {1, 2, 3, 7}) {
    SCOPED_TRACE(count);
    Sequence show{ShuffledShow(count)};
    show.saver.Show.Random.seed(20261218);
    std::vector<int> shown;
    for (int tick = 0; tick < 6 * count; ++tick) {
      ASSERT_TRUE(show.Tick());
      const int entry = show.saver.Show.OrderPos;
      shown.push_back(entry);
      // Each slide keeps its own photo, time and colour.
      EXPECT_EQ(Width(show.saver.Show), 4 + entry);
      EXPECT_EQ(show.screen.timer, 1000u * static_cast<std::uint32_t>(entry + 1));
      EXPECT_EQ(show.screen.fills.back().colorref,
                0x010101u * static_cast<std::uint32_t>(entry + 1));
    }
    for (int round = 0; round < 6; ++round) {
      const std::set<int> once(shown.begin() + round * count, shown.begin() + (round + 1) * count);
      EXPECT_EQ(once.size(), static_cast<std::size_t>(count)) << "round " << round;
    }
    for (std::size_t i = 1; count > 1 && i < shown.size(); ++i) EXPECT_NE(shown[i], shown[i - 1]);
    if (count == 7) {
      // Rounds differ from the stored order and from one another.
      const std::vector<int> first(shown.begin(), shown.begin() + count);
      const std::vector<int> second(shown.begin() + count, shown.begin() + 2 * count);
      EXPECT_NE(first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
      EXPECT_NE(first, second);
    }
  }
}

TEST(RuntimeSequencer, ShowsWithoutTheShuffleBitKeepTheStoredOrder) {
  Sequence show{Payload({{2, 1, 0}, {0, 1, 0}, {1, 1, 0}, {0, 1, 0}},
                        {fixtures::MakeJpeg(5, 3, {1, 2, 3}), fixtures::MakeJpeg(6, 3, {1, 2, 3}),
                         fixtures::MakeJpeg(7, 3, {1, 2, 3})})};
  std::vector<int> widths;
  for (int tick = 0; tick < 8; ++tick) {
    ASSERT_TRUE(show.Tick());
    widths.push_back(Width(show.saver.Show));
  }
  EXPECT_EQ(widths, (std::vector<int>{7, 5, 6, 5, 7, 5, 6, 5}));
}

}  // namespace
}  // namespace lv::testing
