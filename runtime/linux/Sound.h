// Looped playback on SDL2's audio layer, straight from the WAV image: the audio device is
// opened in the clip's own format with short buffers (SoundLoop.h) and converts it to its own
// as it plays, and the audio callback reads the clip in place, from its start again after its
// end. Nothing copies the samples, and stopping takes a few milliseconds at any rate.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/SoundLoop.h"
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
  std::optional<TSoundLoop> loop_;  // used by the audio thread only while the device runs
};

}  // namespace lv::runtime
