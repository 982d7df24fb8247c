// The looped clip that the SDL sound output plays, read in place from the WAV image: its
// samples in their own format, from the start again after the end, with 24-bit samples widened
// to 32 bits on the way (the audio device has no 24-bit format); and how long one buffer of
// the device plays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "showfile/WavCheck.h"

namespace lv::runtime {

// How long one buffer of the audio device plays. Closing the device waits for a few buffers to
// play out (the one under way, then two for the device to drain; SDL's ALSA driver waits two
// more), so short buffers let a show end at once whatever the sound's rate.
inline constexpr std::uint32_t kSoundBufferMs = 10;

// Sample frames in one buffer at a playable rate (1,000 to 384,000 Hz): kSoundBufferMs worth.
std::uint16_t SoundBufferFrames(std::uint32_t rate);

class TSoundLoop {
 public:
  // The samples that show::CheckWav found in a playable image; the image must stay unchanged
  // while the loop plays.
  TSoundLoop(const std::uint8_t* image, const show::WavLayout& layout);

  // Bytes of one sample frame as the device takes it.
  std::size_t FrameBytes() const;
  // Fills `length` bytes, whole frames, with the samples that follow those of the last fill,
  // from the clip's start again after its end.
  void Fill(std::uint8_t* out, std::size_t length);

 private:
  const std::uint8_t* samples_;
  std::uint32_t frames_;        // whole frames in the clip
  std::uint16_t frameBytes_;    // bytes of a frame in the image
  bool widened_;                // 24-bit samples, given as 32-bit ones
  std::uint32_t position_ = 0;  // the frame the next fill starts with
};

}  // namespace lv::runtime
