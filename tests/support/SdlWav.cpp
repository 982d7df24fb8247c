/*
 * Hands an in-memory image to SDL's WAV loader, copies the whole frames it decoded into a vector
 * and frees SDL's buffer.
 */
#include "tests/support/SdlWav.h"

#include <SDL.h>

#include <climits>

namespace lv::fixtures {

std::optional<SdlWavReading> ReadWithSdl(const std::uint8_t* image, std::size_t size) {
  if (size > INT_MAX) return std::nullopt;
  SDL_AudioSpec audio{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(image, static_cast<int>(size)), 1, &audio, &samples,
                     &length) == nullptr)
    return std::nullopt;
  const Uint32 frame = SDL_AUDIO_BITSIZE(audio.format) / 8 * audio.channels;
  // A trailing part of a frame is dropped: 10 bytes of 16-bit stereo have frame 4, so 2 frames and
  // 8 bytes are kept.
  const Uint32 frames = frame == 0 ? 0 : length / frame;
  SdlWavReading reading{audio.channels, audio.freq, SDL_AUDIO_ISFLOAT(audio.format) != 0, frames,
                        std::vector<std::uint8_t>(samples, samples + frames * frame)};
  SDL_FreeWAV(samples);
  return reading;
}

}  // namespace lv::fixtures
