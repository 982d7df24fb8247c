// The sound check on the table of crafted WAVs: each verdict as expected, the reason of a
// refusal fit for the user, and every playable image taken by SDL_LoadWAV whole, with the
// samples where the check found them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "showfile/WavCheck.h"
#include "tests/support/SdlWav.h"
#include "tests/support/WavFixtures.h"

namespace lv::testing {
namespace {

using fixtures::CraftedWav;

class WavCheckCases : public ::testing::TestWithParam<CraftedWav> {};

// The reasons the user reads for a few of the refusals.
const std::map<std::string, std::string> kReasons = {
    {"AJpeg", "it is not a WAV file"},
    {"DamagedDataId", "it has no data chunk"},
    {"DamagedFmtId", "it has no fmt chunk before its data chunk"},
    {"DataSizePastTheEnd", "its \"data\" chunk at byte 36 runs past the end of the file"},
    {"ChunkBeforeTheDataPastTheEnd", "its \"LIST\" chunk at byte 36 runs past the end of the file"},
    {"RiffSizePastTheEnd", "it is cut short: its RIFF chunk runs past the end of the file"},
    {"AdpcmSamples", "its sample format 0x0002 is not PCM or IEEE float"},
    {"ThreePlainChannels", "it has 3 channels; 1 to 2 can be played"},
    {"NoSamples", "it holds no samples"},
};

TEST_P(WavCheckCases, VerdictAsExpected) {
  const CraftedWav& wav = GetParam();
  const show::WavCheck check = show::CheckWav(wav.Image.data(), wav.Image.size());
  ASSERT_EQ(check.Playable(), wav.Playable) << check.Problem;
  if (const auto reason = kReasons.find(wav.Name); reason != kReasons.end()) {
    EXPECT_EQ(check.Problem, reason->second);
  }
  if (!wav.Playable) return;

  const show::WavLayout& layout = check.Layout;
  ASSERT_GE(layout.DataOffset, 8u);
  ASSERT_LE(layout.DataOffset + layout.DataSize, wav.Image.size());
  EXPECT_EQ(std::memcmp(wav.Image.data() + layout.DataOffset - 8, "data", 4), 0);

  const auto sdl = fixtures::ReadWithSdl(wav.Image.data(), wav.Image.size());
  ASSERT_TRUE(sdl.has_value()) << "SDL_LoadWAV refused the image";
  EXPECT_EQ(sdl->Channels, layout.Channels);
  EXPECT_EQ(sdl->SampleRate, static_cast<int>(layout.SampleRate));
  EXPECT_EQ(sdl->Float, layout.Float);
  // SDL widens 24-bit samples to 32 bits; the frames are the same.
  EXPECT_EQ(sdl->Frames, layout.DataSize / layout.BlockAlign);
}

INSTANTIATE_TEST_SUITE_P(Crafted, WavCheckCases, ::testing::ValuesIn(fixtures::CraftedWavs()),
                         [](const auto& info) { return info.param.Name; });

// Reads through the file reader come only as asked: never before the start or past the end.
TEST(WavCheck, ReadsOnlyWithinTheImage) {
  for (const CraftedWav& wav : fixtures::CraftedWavs()) {
    const std::uint64_t size = wav.Image.size();
    bool outside = false;
    show::CheckWav(
        [&](std::uint64_t offset, std::size_t count) -> std::optional<show::Bytes> {
          if (offset + count > size) {
            outside = true;
            return std::nullopt;
          }
          return show::Bytes(wav.Image.begin() + static_cast<std::ptrdiff_t>(offset),
                             wav.Image.begin() + static_cast<std::ptrdiff_t>(offset + count));
        },
        size);
    EXPECT_FALSE(outside) << wav.Name;
  }
}

}  // namespace
}  // namespace lv::testing
