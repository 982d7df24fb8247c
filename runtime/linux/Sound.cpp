#include "runtime/linux/Sound.h"

#include <SDL.h>

#include "runtime/linux/AlsaErrors.h"

namespace lv::runtime {

namespace {

// The device format that takes the clip's samples as TSoundLoop gives them.
SDL_AudioFormat DeviceFormat(const show::WavLayout& layout) {
  if (layout.Float) return AUDIO_F32LSB;
  switch (layout.BitsPerSample) {
    case 8:
      return AUDIO_U8;
    case 16:
      return AUDIO_S16LSB;
    default:
      return AUDIO_S32LSB;  // 32-bit samples, and 24-bit ones widened
  }
}

}  // namespace

SdlSound::~SdlSound() {
  Stop();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::PlayLooped(const std::uint8_t* wav, std::size_t size) {
  Stop();
  const show::WavCheck check = show::CheckWav(wav, size);
  if (!check.Playable()) return;
  if (!audioStarted_) {
    QuietAlsaErrors();  // before SDL's audio part tries its back ends
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!audioStarted_) return;
  const show::WavLayout& layout = check.Layout;
  loop_.emplace(wav, layout);
  SDL_AudioSpec audio{};
  audio.freq = static_cast<int>(layout.SampleRate);
  audio.format = DeviceFormat(layout);
  audio.channels = static_cast<Uint8>(layout.Channels);
  audio.samples = SoundBufferFrames(layout.SampleRate);
  audio.callback = &SdlSound::Fill;
  audio.userdata = this;
  // No changes allowed: SDL converts the clip's audio to the device's while playing.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &audio, nullptr, 0);
  if (device_ == 0) {
    loop_.reset();
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSound::Stop() {
  // Closing the device waits for a running callback and for the device's short buffers to
  // play out; nothing reads the image after it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  loop_.reset();
}

void SdlSound::Fill(void* self, std::uint8_t* stream, int length) {
  static_cast<SdlSound*>(self)->loop_->Fill(stream, static_cast<std::size_t>(length));
}

}  // namespace lv::runtime
