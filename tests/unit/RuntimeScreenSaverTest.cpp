// The window procedure over a fake screen: the first tick, advancing and wrapping, painting
// centred on the entry's colour, the pointer tolerance and the close.
#include <gtest/gtest.h>

#include "runtime/Sequencer.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using runtime::Message;
using runtime::MessageKind;

// Three slides over two photos of distinct widths; photo 0 is shown twice.
struct ShowFixture : ::testing::Test {
  CraftedShow file{Payload(
      {{0, 2, 0x00112233}, {1, 0, 0x00445566}, {0, 65535, 0x00778899}},
      {fixtures::MakeJpeg(601, 41, {200, 30, 30}), fixtures::MakeJpeg(1247, 900, {30, 200, 30})})};
  FakeScreen screen;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};

  void Create() { ASSERT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Create})); }
  bool Deliver(MessageKind kind, int x = 0, int y = 0) {
    return ScreenSaverWndProc(saver, Message{kind, x, y});
  }
};

TEST(RuntimeCentring, RoundsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(runtime::CentredStart(1024, 601), 212);    // 211.5
  EXPECT_EQ(runtime::CentredStart(1024, 603), 210);    // 210.5
  EXPECT_EQ(runtime::CentredStart(1024, 1247), -112);  // -111.5
  EXPECT_EQ(runtime::CentredStart(1024, 1245), -110);  // -110.5
  EXPECT_EQ(runtime::CentredStart(768, 100), 334);
  EXPECT_EQ(runtime::CentredStart(768, 768), 0);
}

TEST_F(ShowFixture, CreationReadsThePayloadAndPostsTheFirstTick) {
  Create();
  EXPECT_EQ(saver.Show.Order.size(), 3u);
  EXPECT_EQ(saver.Show.OrderPos, 0);
  EXPECT_FALSE(saver.Show.Started);
  EXPECT_TRUE(saver.Show.ImageBits.empty());
  EXPECT_FALSE(screen.timer.has_value());  // no timer before the first tick
  ASSERT_EQ(screen.posted.size(), 1u);
  EXPECT_EQ(screen.posted[0].Kind, MessageKind::Timer);
  // Nothing to draw yet: the window keeps its background.
  EXPECT_TRUE(Deliver(MessageKind::Paint));
  EXPECT_TRUE(screen.fills.empty());
  EXPECT_TRUE(screen.draws.empty());
}

TEST_F(ShowFixture, TicksShowEntryZeroFirstThenAdvanceAndWrap) {
  Create();
  // Of the photo wider than the screen only the part that the screen shows is kept.
  const std::vector<int> widths = {601, 1024, 601, 601, 1024};
  const std::vector<std::uint16_t> positions = {0, 1, 2, 0, 1};
  // 0: a 0-second slide, which stands a frame at 50 Hz or longer where its photo took long.
  const std::vector<std::uint32_t> periods = {2000, 0, 65535000, 2000, 0};
  for (std::size_t i = 0; i < widths.size(); ++i) {
    SCOPED_TRACE(i);
    screen.posted.clear();
    ASSERT_TRUE(Deliver(MessageKind::Timer));
    EXPECT_TRUE(saver.Show.Started);
    EXPECT_EQ(saver.Show.OrderPos, positions[i]);
    EXPECT_EQ(runtime::dib::ReadInfoHeader(saver.Show.ImageHeader.data()).Width, widths[i]);
    EXPECT_TRUE(screen.posted.empty());  // the tick paints the slide itself
    EXPECT_EQ(screen.paints, static_cast<int>(i) + 1);
    ASSERT_TRUE(screen.timer);
    if (periods[i] == 0) {
      EXPECT_GE(*screen.timer, 20u);
    } else {
      EXPECT_EQ(*screen.timer, periods[i]);
    }
  }
}

TEST_F(ShowFixture, PaintFillsTheEntrysColourAroundThePhotoAndCentresIt) {
  screen.paintPixels = true;
  Create();
  ASSERT_TRUE(Deliver(MessageKind::Timer));
  ASSERT_FALSE(screen.fills.empty());
  for (const auto& fill : screen.fills) EXPECT_EQ(fill.colorref, 0x00112233u);
  // The colour goes only around the photo: every pixel is painted, none twice.
  EXPECT_EQ(screen.fewestCoats, 1);
  EXPECT_EQ(screen.mostCoats, 1);
  EXPECT_TRUE(fixtures::Near(screen.Pixel(211, 364), {0x33, 0x22, 0x11}, 0));
  EXPECT_TRUE(fixtures::Near(screen.Pixel(1023, 767), {0x33, 0x22, 0x11}, 0));
  ASSERT_EQ(screen.draws.size(), 1u);
  EXPECT_EQ(screen.draws[0].left, 212);  // (1024 - 601) / 2 = 211.5
  EXPECT_EQ(screen.draws[0].top, 364);   // (768 - 41) / 2 = 363.5
  EXPECT_EQ(screen.paints, 1);

  // A photo larger than the screen is centred too: the part of it that the screen shows
  // covers the screen, and no colour is filled at all.
  const std::size_t fills = screen.fills.size();
  ASSERT_TRUE(Deliver(MessageKind::Timer));
  EXPECT_EQ(screen.fills.size(), fills);
  EXPECT_EQ(screen.mostCoats, 1);
  EXPECT_EQ(screen.draws.back().left, 0);
  EXPECT_EQ(screen.draws.back().top, 0);
  EXPECT_EQ(screen.draws.back().width, 1024);
  EXPECT_EQ(screen.draws.back().height, 768);
}

TEST_F(ShowFixture, AnEndRequestWhileAPhotoDecodesEndsTheShowBeforeThePhotoShows) {
  Create();
  screen.queue.push_back(Message{MessageKind::KeyDown});  // pressed while the first tick decodes
  EXPECT_TRUE(Pump(saver, screen));
  EXPECT_GE(screen.endChecks, 1);
  EXPECT_TRUE(screen.draws.empty());
  EXPECT_EQ(screen.Count(MessageKind::Paint), 0);
  EXPECT_EQ(screen.Count(MessageKind::Quit), 1);
  EXPECT_FALSE(screen.timer.has_value());
}

TEST(RuntimeTick, AnEndRequestThatComesWhileThePhotoDecodesStopsTheDecode) {
  // A photo that takes seconds to decode; the key comes after the decode started.
  CraftedShow file{Payload({{0, 5, 0x00112233}}, {SlowPhoto()})};
  struct TLateKey : FakeScreen {
    int waits = 0;
    bool EndRequested(runtime::TPoint start) override {
      FakeScreen::EndRequested(start);
      return endChecks >= 3;  // not before the decode, nor at its first check
    }
    void WhileDecoding() override { ++waits; }
  } screen;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};
  ASSERT_TRUE(runtime::ReadPayload(saver.Show, sound));
  EXPECT_TRUE(runtime::TimerTick(saver));
  EXPECT_EQ(screen.endChecks, 3);
  EXPECT_GE(screen.waits, 1);                          // the screen had the waits
  EXPECT_TRUE(saver.Show.ImageBits.empty());           // stopped, not decoded to the end
  EXPECT_EQ(screen.timer, runtime::kShortestTimerMs);  // the tick tries the entry again
  EXPECT_TRUE(screen.posted.empty());
}

TEST_F(ShowFixture, AnInterruptedTickThatEndsNothingShowsTheSameEntryAgain) {
  Create();
  ASSERT_TRUE(Deliver(MessageKind::Timer));  // entry 0
  ASSERT_TRUE(Deliver(MessageKind::Timer));  // entry 1, interrupted by a false alarm
  screen.posted.clear();
  screen.endAnswers = 1;
  ASSERT_TRUE(Deliver(MessageKind::Timer));
  EXPECT_EQ(saver.Show.OrderPos, 2);
  EXPECT_TRUE(screen.posted.empty());  // no paint: the slide image stays the last one
  EXPECT_EQ(runtime::dib::ReadInfoHeader(saver.Show.ImageHeader.data()).Width, 1024);
  EXPECT_EQ(screen.timer, runtime::kShortestTimerMs);  // its tick tries the entry again
  ASSERT_TRUE(Deliver(MessageKind::Timer));
  EXPECT_EQ(saver.Show.OrderPos, 2);  // the same entry, now shown
  EXPECT_EQ(runtime::dib::ReadInfoHeader(saver.Show.ImageHeader.data()).Width, 601);
  EXPECT_EQ(screen.draws.back().width, 601);
  EXPECT_EQ(screen.timer, 65535000u);
}

TEST_F(ShowFixture, PointerMovesWithinTwoPixelsKeepTheShow) {
  Create();
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{
           {0, 0}, {2, 2}, {-2, -2}, {2, -2}, {-2, 2}, {1, 0}, {0, -1}}) {
    ASSERT_TRUE(Deliver(MessageKind::MouseMove, 100 + dx, 100 + dy));
  }
  EXPECT_EQ(screen.Count(MessageKind::Destroy), 0);
}

TEST_F(ShowFixture, PointerMovesOfThreePixelsInAnyDirectionEndTheShow) {
  for (const auto& [dx, dy] :
       std::vector<std::pair<int, int>>{{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {3, 3}}) {
    SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
    screen.posted.clear();
    saver.StartCursorPos = {100, 100};
    ASSERT_TRUE(Deliver(MessageKind::MouseMove, 100 + dx, 100 + dy));
    EXPECT_EQ(screen.Count(MessageKind::Destroy), 1);
  }
}

TEST_F(ShowFixture, TheReferencePointStaysWhereThePointerWasAtStart) {
  Create();
  screen.cursor = {500, 500};  // where the pointer is later does not matter
  for (int x = 101; x <= 102; ++x) ASSERT_TRUE(Deliver(MessageKind::MouseMove, x, 100));
  EXPECT_EQ(screen.Count(MessageKind::Destroy), 0);
  ASSERT_TRUE(Deliver(MessageKind::MouseMove, 103, 100));  // a slow drift ends the show
  EXPECT_EQ(screen.Count(MessageKind::Destroy), 1);
}

TEST_F(ShowFixture, KeysAndButtonsPostTheClose) {
  ASSERT_TRUE(Deliver(MessageKind::KeyDown));
  ASSERT_TRUE(Deliver(MessageKind::ButtonDown));
  EXPECT_EQ(screen.Count(MessageKind::Destroy), 2);
}

TEST_F(ShowFixture, CloseStopsEverythingOnceAndASecondCloseReleasesNothingTwice) {
  CraftedShow withSound{
      Payload({{0, 5, 0}}, {fixtures::MakeJpeg(8, 8, {1, 2, 3})}, fixtures::MakeWav({1, 2, 3, 4}))};
  saver.Show = withSound.State();
  // The window leaves the screen before the sound, however long the sound takes to stop.
  sound.onStop = [this] { EXPECT_GE(screen.hides, 1); };
  Create();
  ASSERT_EQ(sound.plays, 1);
  ASSERT_TRUE(Deliver(MessageKind::Timer));
  ASSERT_TRUE(screen.timer.has_value());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Deliver(MessageKind::Destroy));
    EXPECT_FALSE(screen.timer.has_value());
    EXPECT_EQ(sound.stops, round);
    EXPECT_TRUE(sound.playing.empty());
    EXPECT_TRUE(saver.Show.SoundData.empty());
    EXPECT_TRUE(saver.Show.ImageHeader.empty());
    EXPECT_TRUE(saver.Show.ImageBits.empty());
    EXPECT_EQ(screen.Count(MessageKind::Quit), round);
  }
}

TEST_F(ShowFixture, RunShowsTheFirstSlideAndEndsOnAKeyAfterTheWindowsFirstPointerMessage) {
  screen.input = {Message{MessageKind::MouseMove, 100, 100}, Message{MessageKind::KeyDown},
                  Message{MessageKind::Timer}};
  EXPECT_EQ(runtime::RunScreenSaver(saver), 0);
  EXPECT_TRUE(screen.shown);
  EXPECT_EQ(screen.hides, 1);
  EXPECT_EQ(screen.draws.size(), 1u);
  EXPECT_EQ(screen.Count(MessageKind::Quit), 1);
  EXPECT_EQ(screen.input.size(), 1u);  // the loop ended at the quit message
  EXPECT_EQ(sound.stops, 1);
}

TEST_F(ShowFixture, RunEndsBeforeShowingAnythingWhenThePayloadCannotBeRead) {
  CraftedShow alone{{}};
  saver.Show = alone.State();
  screen.input = {Message{MessageKind::Timer}};
  EXPECT_EQ(runtime::RunScreenSaver(saver), 0);
  EXPECT_FALSE(screen.shown);
  EXPECT_TRUE(screen.posted.empty());
  EXPECT_EQ(screen.input.size(), 1u);
}

TEST_F(ShowFixture, RunEndsWhenNoWindowCanBeCreated) {
  screen.canCreate = false;
  screen.input = {Message{MessageKind::Timer}};
  EXPECT_EQ(runtime::RunScreenSaver(saver), 0);
  EXPECT_FALSE(screen.shown);
  EXPECT_EQ(sound.plays, 0);
  EXPECT_EQ(screen.input.size(), 1u);
}

}  // namespace
}  // namespace lv::testing
