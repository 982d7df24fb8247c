// The payload reader and the sequencer on crafted show files, damaged ones included: every
// failure must end the show cleanly, at the right moment, without allocating what the file
// does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "tests/support/WavFixtures.h"
#include "tests/unit/RuntimeSupport.h"

namespace lv::testing {
namespace {

using runtime::Message;
using runtime::MessageKind;

const Bytes kPhotoA = fixtures::MakeJpeg(16, 8, {200, 30, 30});
const Bytes kPhotoB = fixtures::MakeJpeg(9, 9, {30, 30, 200});
const Bytes kWav = fixtures::MakeWav({10, -10, 20, -20});

Bytes TwoSlides(const Bytes& sound = {}) {
  return Payload({{0, 1, 0x000000FF}, {1, 1, 0x0000FF00}}, {kPhotoA, kPhotoB}, sound);
}

Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value) {
  if (at + 4 > bytes.size()) throw std::out_of_range("patch beyond the payload");
  show::PutU32(bytes.data() + at, value);
  return bytes;
}

Bytes CutShort(Bytes bytes, std::size_t by) {
  bytes.resize(bytes.size() - by);
  return bytes;
}

Bytes Head(Bytes bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

struct DamageCase {
  const char* name;
  std::function<Bytes()> payload;
  bool reads;          // ReadPayload succeeds
  int ticksBeforeEnd;  // ticks that show a slide before the show ends; -1: it runs on
};

class RuntimePayloadDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RuntimePayloadDamage, EndsCleanlyAtTheRightMoment) {
  const DamageCase& c = GetParam();
  const CraftedShow file(c.payload());
  FakeScreen screen;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};
  ASSERT_EQ(ScreenSaverWndProc(saver, Message{MessageKind::Create}), c.reads);
  if (!c.reads) {
    EXPECT_TRUE(saver.Show.SoundData.empty());
    EXPECT_EQ(sound.plays, 0);
    EXPECT_TRUE(screen.posted.empty());
    return;
  }
  // The first tick is posted; each later one comes when the timer elapses.
  const int ticks = c.ticksBeforeEnd < 0 ? 5 : c.ticksBeforeEnd;
  for (int i = 0; i < ticks; ++i) {
    if (i > 0) screen.ElapseTimer();
    ASSERT_TRUE(Pump(saver, screen)) << "tick " << i;
  }
  EXPECT_EQ(screen.draws.size(), static_cast<std::size_t>(ticks));
  if (c.ticksBeforeEnd >= 0) {
    screen.ElapseTimer();
    EXPECT_FALSE(Pump(saver, screen));
    EXPECT_EQ(screen.draws.size(), static_cast<std::size_t>(ticks));
  }
}

// Where the fields of a payload of two photos and two slides lie.
constexpr std::size_t kSoundSizeAt = 1;
constexpr std::size_t kFirstPhotoSizeAt = 7;
constexpr std::size_t kHeader = 9 + 4 * 2 + 8 * 2;

INSTANTIATE_TEST_SUITE_P(
    Files, RuntimePayloadDamage,
    ::testing::Values(
        DamageCase{"Intact", [] { return TwoSlides(kWav); }, true, -1},
        DamageCase{"NoPayload", [] { return Bytes{}; }, false, 0},
        DamageCase{"FixedFieldsCutShort", [] { return Bytes{0, 0, 0, 0, 0, 0}; }, false, 0},
        DamageCase{"OrderTableCutShort", [] { return Head(TwoSlides(), kHeader - 1); }, false, 0},
        DamageCase{"HugeSoundSize",
                   [] { return Patched(TwoSlides(kWav), kSoundSizeAt, 0xFFFFFFF0u); }, false, 0},
        DamageCase{"SoundCutShort", [] { return Head(TwoSlides(kWav), kHeader + 10); }, false, 0},
        // Photo 1 would start beyond the 32-bit positions of a show file.
        DamageCase{"PositionsBeyond32Bits",
                   [] { return Patched(TwoSlides(), kFirstPhotoSizeAt, 0xFFFFFFFFu); }, false, 0},
        // The second photo's data end early: the show runs until that photo is due.
        DamageCase{"SecondPhotoCutShort", [] { return CutShort(TwoSlides(), 1); }, true, 1},
        DamageCase{"SecondPhotoSizeBeyondTheFile",
                   [] { return Patched(TwoSlides(), kFirstPhotoSizeAt + 4, 0xFFFFFFFFu); }, true,
                   1},
        DamageCase{"PhotoIndexOutOfRange",
                   [] {
                     return Payload({{0, 1, 0}, {2, 1, 0}}, {kPhotoA, kPhotoB});
                   },
                   true, 1},
        DamageCase{"NotAJpeg",
                   [] {
                     return Payload({{0, 1, 0}, {1, 1, 0}}, {kPhotoA, Bytes(500, 0x42)});
                   },
                   true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuntimePayload, DerivesPhotoOffsetsFromTheSizes) {
  // Two photos of 1,000 and 2,000 bytes, three slides, no sound, at payload offset 192000.
  const CraftedShow file(
      Payload({{0, 1, 0}, {1, 2, 0}, {0, 3, 0}}, {Bytes(1000, 1), Bytes(2000, 2)}), 192000);
  runtime::TShowState show = file.State();
  FakeSound sound;
  ASSERT_TRUE(ReadPayload(show, sound));
  ASSERT_EQ(show.Photos.size(), 2u);
  EXPECT_EQ(show.Photos[0].Offset, 192041u);
  EXPECT_EQ(show.Photos[0].Size, 1000u);
  EXPECT_EQ(show.Photos[1].Offset, 193041u);
  EXPECT_EQ(show.Photos[1].Size, 2000u);
  EXPECT_EQ(show.Order, (show::TOrder{{0, 1, 0}, {1, 2, 0}, {0, 3, 0}}));
}

TEST(RuntimePayload, ASoundIsKeptAndLoopedAndThePhotosFollowIt) {
  const CraftedShow file(TwoSlides(kWav));
  runtime::TShowState show = file.State();
  FakeSound sound;
  ASSERT_TRUE(ReadPayload(show, sound));
  EXPECT_EQ(Bytes(show.SoundData.begin(), show.SoundData.end()), kWav);
  EXPECT_EQ(sound.plays, 1);
  EXPECT_EQ(sound.playing, kWav);
  EXPECT_EQ(show.Photos[0].Offset, file.payloadOffset + kHeader + kWav.size());
}

// A stored sound that is not a WAV both runtimes play whole is neither kept nor played; the
// show runs silent, its photos where they were.
TEST(RuntimePayload, OnlyAPlayableSoundIsKeptAndPlayed) {
  for (const fixtures::CraftedWav& wav : fixtures::CraftedWavs()) {
    SCOPED_TRACE(wav.Name);
    const CraftedShow file(TwoSlides(wav.Image));
    FakeScreen screen;
    FakeSound sound;
    runtime::TScreenSaver saver{screen, sound, file.State(), {}};
    ASSERT_TRUE(ScreenSaverWndProc(saver, Message{MessageKind::Create}));
    EXPECT_EQ(sound.plays, wav.Playable ? 1 : 0);
    EXPECT_EQ(sound.playing, wav.Playable ? wav.Image : Bytes{});
    EXPECT_EQ(saver.Show.SoundData.empty(), !wav.Playable);
    EXPECT_EQ(saver.Show.Photos[0].Offset, file.payloadOffset + kHeader + wav.Image.size());
    ASSERT_TRUE(Pump(saver, screen));
    screen.ElapseTimer();
    ASSERT_TRUE(Pump(saver, screen));
    EXPECT_EQ(screen.draws.size(), 2u);
  }
}

TEST(RuntimePayload, AShowWithoutSoundHasNoBufferAndStartsNoPlayback) {
  const CraftedShow file(TwoSlides());
  runtime::TShowState show = file.State();
  FakeSound sound;
  ASSERT_TRUE(ReadPayload(show, sound));
  EXPECT_TRUE(show.SoundData.empty());
  EXPECT_EQ(show.SoundData.data(), nullptr);
  EXPECT_EQ(sound.plays, 0);
  EXPECT_EQ(show.Photos[0].Offset, file.payloadOffset + kHeader);
}

TEST(RuntimePayload, LoadPhotoReadsExactlyThePhotosBytes) {
  // The photo sits between other bytes: only its Size bytes at its Offset are decoded.
  Bytes payload(100 + kPhotoB.size() + 100, 0xEE);
  std::copy(kPhotoB.begin(), kPhotoB.end(), payload.begin() + 100);
  const CraftedShow file(payload);
  runtime::TShowState show = file.State();
  const auto offset = static_cast<std::uint32_t>(file.payloadOffset + 100);
  const auto size = static_cast<std::uint32_t>(kPhotoB.size());
  const runtime::TScreenSize screen{1024, 768};
  using runtime::TLoadResult;
  ASSERT_EQ(LoadPhoto(show, offset, size, screen), TLoadResult::Loaded);
  EXPECT_EQ(runtime::dib::ReadInfoHeader(show.ImageHeader.data()).Width, 9);
  // One byte more or less is not a complete JPEG file, and past the end is nothing at all.
  EXPECT_EQ(LoadPhoto(show, offset + 1, size, screen), TLoadResult::Failed);
  EXPECT_EQ(LoadPhoto(show, offset, 0xFFFFFFFFu, screen), TLoadResult::Failed);
  // A failed load keeps the slide image that was there.
  EXPECT_EQ(runtime::dib::ReadInfoHeader(show.ImageHeader.data()).Width, 9);
}

TEST(RuntimePayload, TheShowFileOpenedAtStartIsReadEvenWhenItsNameGetsAnotherFile) {
  const CraftedShow file(TwoSlides());
  runtime::TShowState show = file.State();
  FakeSound sound;
  ASSERT_TRUE(ReadPayload(show, sound));
  // Another show takes the name, as a rebuild does: written beside it, renamed over it.
  const CraftedShow other(Payload({{0, 1, 0}}, {Bytes(kPhotoA.size() + kPhotoB.size(), 0x42)}),
                          file.payloadOffset);
  std::filesystem::rename(other.path, file.path);
  for (const auto& [index, width] : std::vector<std::pair<std::size_t, int>>{{1, 9}, {0, 16}}) {
    ASSERT_EQ(LoadPhoto(show, show.Photos[index].Offset, show.Photos[index].Size, {1024, 768}),
              runtime::TLoadResult::Loaded);
    EXPECT_EQ(runtime::dib::ReadInfoHeader(show.ImageHeader.data()).Width, width);
  }
}

TEST(RuntimePayload, ReservedBitZeroAsksForLargerPhotosToBeShrunkToTheScreen) {
  // 1247 x 900 on 1024 x 768: fitted to 1024 x 739, centred 14 pixels down (14.5 to even).
  const Bytes large = fixtures::MakeJpeg(1247, 900, {30, 200, 30});
  struct Case {
    std::uint8_t reserved;
    int width, height, left, top;
  };
  const Case cases[] = {{0x00, 1024, 768, 0, 0},
                        {show::kReservedFitToScreen, 1024, 739, 0, 14},
                        {0xFF, 1024, 739, 0, 14},  // the other bits are ignored
                        {0xFE, 1024, 768, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.reserved));
    const CraftedShow file(Payload({{0, 5, 0}}, {large}, {}, c.reserved));
    FakeScreen screen;
    FakeSound sound;
    runtime::TScreenSaver saver{screen, sound, file.State(), {}};
    screen.input = {Message{MessageKind::KeyDown}};
    runtime::RunScreenSaver(saver);
    EXPECT_EQ(saver.Show.FitToScreen, (c.reserved & 1) != 0);
    ASSERT_EQ(screen.draws.size(), 1u);
    EXPECT_EQ(screen.draws[0].width, c.width);
    EXPECT_EQ(screen.draws[0].height, c.height);
    EXPECT_EQ(screen.draws[0].left, c.left);
    EXPECT_EQ(screen.draws[0].top, c.top);
  }
}

TEST(RuntimePayload, ADisplayOfEightBitsGetsReducedColours) {
  const CraftedShow file(TwoSlides());
  FakeScreen screen;
  screen.depth = 8;
  FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, file.State(), {}};
  screen.input = {Message{MessageKind::KeyDown}};
  runtime::RunScreenSaver(saver);
  ASSERT_EQ(screen.draws.size(), 1u);
  EXPECT_EQ(screen.draws[0].bitCount, 8);
}

}  // namespace
}  // namespace lv::testing
