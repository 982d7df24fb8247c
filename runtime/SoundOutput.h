// Looped playback of a WAV file image held in memory: what the runtime asks of the system's
// sound. SdlSound (Linux) and WinSound (Windows) implement it; unit tests use a fake.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::runtime {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Starts playing the image in an endless loop in the background; a sound that cannot be
  // played leaves the show silent. The image must stay unchanged until Stop.
  virtual void PlayLooped(const std::uint8_t* wav, std::size_t size) = 0;
  // Stops the playback, if any; afterwards nothing reads the image any more.
  virtual void Stop() = 0;
};

// No sound at all, for a show drawn in Windows' preview monitor.
class NoSound final : public SoundOutput {
 public:
  void PlayLooped(const std::uint8_t*, std::size_t) override {}
  void Stop() override {}
};

}  // namespace lv::runtime
