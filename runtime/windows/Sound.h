// Looped playback on Windows: PlaySound from the WAV image in memory, asynchronous and
// looped, with no default sound in place of one that cannot be played.
#pragma once

#include "runtime/SoundOutput.h"

namespace lv::runtime {

class WinSound final : public SoundOutput {
 public:
  WinSound() = default;
  ~WinSound() override;
  WinSound(const WinSound&) = delete;
  WinSound& operator=(const WinSound&) = delete;

  void PlayLooped(const std::uint8_t* wav, std::size_t size) override;
  void Stop() override;

 private:
  bool playing_ = false;
};

}  // namespace lv::runtime
