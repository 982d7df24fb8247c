#include "runtime/SdlSound.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "runtime/AlsaErrors.h"

namespace lv::runtime {

SdlSound::~SdlSound() {
  Stop();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::PlayLooped(const std::uint8_t* wav, std::size_t size) {
  Stop();
  if (size > INT_MAX) return;
  if (!audioStarted_) {
    QuietAlsaErrors();  // before SDL's audio part tries its back ends
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!audioStarted_) return;
  SDL_AudioSpec audio{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(SDL_RWFromConstMem(wav, static_cast<int>(size)), 1, &audio, &samples,
                     &length) == nullptr)
    return;
  const Uint32 frame = SDL_AUDIO_BITSIZE(audio.format) / 8 * audio.channels;
  length -= frame == 0 ? length : length % frame;
  audio.callback = &SdlSound::Fill;
  audio.userdata = this;
  // No changes allowed: SDL converts the clip's audio to the device's while playing.
  const SDL_AudioDeviceID device =
      length == 0 ? 0 : SDL_OpenAudioDevice(nullptr, 0, &audio, nullptr, 0);
  if (device == 0) {
    SDL_FreeWAV(samples);
    return;
  }
  samples_ = samples;
  length_ = length;
  position_ = 0;
  device_ = device;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::Stop() {
  // Closing the device waits for a running callback; the clip is freed after it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (samples_ != nullptr) SDL_FreeWAV(samples_);
  samples_ = nullptr;
  length_ = 0;
}

void SdlSound::Fill(void* self, std::uint8_t* stream, int length) {
  auto& sound = *static_cast<SdlSound*>(self);
  auto wanted = static_cast<std::uint32_t>(length);
  while (wanted > 0) {
    const std::uint32_t chunk = std::min(wanted, sound.length_ - sound.position_);
    std::memcpy(stream, sound.samples_ + sound.position_, chunk);
    stream += chunk;
    wanted -= chunk;
    sound.position_ = (sound.position_ + chunk) % sound.length_;
  }
}

}  // namespace lv::runtime
