// What SDL's own WAV reader, the one the Linux runtime plays through, makes of a WAV image in
// memory: the sound check's tests and its fuzz target hold its verdict against the check's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace lv::fixtures {

struct SdlWavReading {
  int Channels = 0;
  int SampleRate = 0;
  bool Float = false;
  std::uint32_t Frames = 0;  // whole sample frames (SDL widens 24-bit samples; frames stay)
};

// Nothing when SDL_LoadWAV_RW refuses the image.
std::optional<SdlWavReading> ReadWithSdl(const std::uint8_t* image, std::size_t size);

}  // namespace lv::fixtures
