// Looped playback on SDL2's audio layer: the WAV image is parsed from memory, the device
// converts it to its own format, and the audio callback wraps around the clip.
#pragma once

#include <cstdint>

#include "runtime/SoundOutput.h"

namespace lv::runtime {

class SdlSound final : public SoundOutput {
 public:
  SdlSound() = default;
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void PlayLooped(const std::uint8_t* wav, std::size_t size) override;
  void Stop() override;

 private:
  static void Fill(void* self, std::uint8_t* stream, int length);

  bool audioStarted_ = false;
  std::uint32_t device_ = 0;
  std::uint8_t* samples_ = nullptr;  // SDL's copy of the clip, in the WAV's own format
  std::uint32_t length_ = 0;         // whole sample frames only
  std::uint32_t position_ = 0;       // read by the audio thread only while the device runs
};

}  // namespace lv::runtime
