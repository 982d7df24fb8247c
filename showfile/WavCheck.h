// Whether a WAV file image is one both runtimes can play: the SDL runtime parses it with
// SDL_LoadWAV, the Windows runtime hands it to PlaySound, which is never told its size and
// trusts every chunk size it meets. The builder checks the sound file with it before it
// writes anything, the runtime checks the stored sound before it plays it; both read through
// the same ReadBytes, the builder from the file, the runtime from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "showfile/ShowHeader.h"

namespace lv::show {

// Where the samples of a playable image lie, and how they are laid out.
struct WavLayout {
  std::uint64_t DataOffset = 0;  // the first sample byte, from the start of the image
  std::uint32_t DataSize = 0;    // bytes of samples, at least one block
  std::uint16_t Channels = 0;
  std::uint32_t SampleRate = 0;
  std::uint16_t BitsPerSample = 0;
  std::uint16_t BlockAlign = 0;
  bool Float = false;  // IEEE float samples, else PCM
};

struct WavCheck {
  std::string Problem;  // empty when the image is playable; else why not, for the user
  WavLayout Layout;     // valid when the image is playable
  bool Playable() const { return Problem.empty(); }
};

// Checks the image of `size` bytes that `read` gives. Playable is a RIFF/WAVE image whose
// RIFF chunk, and every chunk up to the first data chunk, lies within the image (odd chunks
// padded to even); whose `fmt ` chunk comes before its data chunk and describes PCM of 8, 16,
// 24 or 32 bits or IEEE float of 32 bits, plain (1 or 2 channels) or as
// WAVE_FORMAT_EXTENSIBLE (1 to 8 channels), at 1,000 to 384,000 samples a second with a block
// align of exactly one sample frame; and whose data chunk holds at least one frame.
WavCheck CheckWav(const ReadBytes& read, std::uint64_t size);

// The same for an image in memory.
WavCheck CheckWav(const std::uint8_t* image, std::size_t size);

}  // namespace lv::show
