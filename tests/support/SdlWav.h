// What SDL's own WAV reader makes of a WAV image in memory: the sound check's tests and its
// fuzz target hold its verdict against the check's, and the runtime's tests the samples the
// Linux runtime plays from the image against SDL's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lv::fixtures {

struct SdlWavReading {
  int Channels = 0;
  int SampleRate = 0;
  bool Float = false;
  std::uint32_t Frames = 0;  // whole sample frames (SDL widens 24-bit samples; frames stay)
  std::vector<std::uint8_t> Samples;  // the whole frames, as SDL gives them
};

// Nothing when SDL_LoadWAV_RW refuses the image.
std::optional<SdlWavReading> ReadWithSdl(const std::uint8_t* image, std::size_t size);

}  // namespace lv::fixtures
