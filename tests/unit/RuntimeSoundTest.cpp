// The looped clip the Linux runtime plays straight from the WAV image: for every kind of WAV
// both runtimes play, the samples it gives, loop after loop and in buffers of any length, are
// the ones SDL's own WAV reader makes of the image; and the audio device's buffer is short at
// every rate, so that closing the device, which waits for a few buffers, takes no time.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/SoundLoop.h"
#include "showfile/WavCheck.h"
#include "tests/support/SdlWav.h"
#include "tests/support/WavFixtures.h"

namespace lv::testing {
namespace {

using fixtures::CraftedWav;

std::vector<CraftedWav> PlayableWavs() {
  std::vector<CraftedWav> playable;
  for (CraftedWav& wav : fixtures::CraftedWavs())
    if (wav.Playable) playable.push_back(std::move(wav));
  return playable;
}

class RuntimeSoundLoop : public ::testing::TestWithParam<CraftedWav> {};

TEST_P(RuntimeSoundLoop, GivesSdlsSamplesLoopAfterLoop) {
  const fixtures::Bytes& image = GetParam().Image;
  const show::WavCheck check = show::CheckWav(image.data(), image.size());
  ASSERT_TRUE(check.Playable());
  const auto sdl = fixtures::ReadWithSdl(image.data(), image.size());
  ASSERT_TRUE(sdl.has_value());
  runtime::TSoundLoop loop(image.data(), check.Layout);
  const std::size_t frame = loop.FrameBytes();
  ASSERT_EQ(sdl->Samples.size(), sdl->Frames * frame);
  // Buffers of 7 frames, 7 of them past two and a half loops: they end mid-clip and straddle
  // its end.
  const std::size_t frames = sdl->Frames * 5 / 2 + 7;
  std::vector<std::uint8_t> played;
  for (std::size_t done = 0; done < frames; done += 7) {
    std::vector<std::uint8_t> buffer(7 * frame, 0xEE);
    loop.Fill(buffer.data(), buffer.size());
    played.insert(played.end(), buffer.begin(), buffer.end());
  }
  for (std::size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(played[i], sdl->Samples[i % sdl->Samples.size()]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Crafted, RuntimeSoundLoop, ::testing::ValuesIn(PlayableWavs()),
                         [](const auto& info) { return info.param.Name; });

struct BufferCase {
  std::uint32_t rate;
  std::uint16_t frames;
};

class RuntimeSoundBuffer : public ::testing::TestWithParam<BufferCase> {};

TEST_P(RuntimeSoundBuffer, PlaysTenMilliseconds) {
  EXPECT_EQ(runtime::SoundBufferFrames(GetParam().rate), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Rates, RuntimeSoundBuffer,
                         ::testing::Values(BufferCase{1000, 10}, BufferCase{8000, 80},
                                           BufferCase{11025, 110}, BufferCase{44100, 441},
                                           BufferCase{48000, 480}, BufferCase{384000, 3840}));

}  // namespace
}  // namespace lv::testing
