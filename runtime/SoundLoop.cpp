/*
 * Serves a clip to the audio device as an endless stream of whole frames. Each Fill copies from
 * the position where the last one stopped, wrapping at the clip's end and widening 24-bit samples
 * on the way.
 */
#include "runtime/SoundLoop.h"

#include <algorithm>
#include <cstring>

namespace lv::runtime {

std::uint16_t SoundBufferFrames(std::uint32_t rate) {
  // 48,000 Hz gives 480 frames; the highest rate, 384,000 Hz, gives 3,840, which fits 16 bits.
  return static_cast<std::uint16_t>(rate * kSoundBufferMs / 1000);
}

TSoundLoop::TSoundLoop(const std::uint8_t* image, const show::WavLayout& layout)
    : samples_(image + layout.DataOffset),
      frames_(layout.DataSize / layout.BlockAlign),
      frameBytes_(layout.BlockAlign),
      widened_(!layout.Float && layout.BitsPerSample == 24) {}

std::size_t TSoundLoop::FrameBytes() const {
  // A 24-bit stereo frame grows from 6 bytes to 8.
  return widened_ ? std::size_t{frameBytes_} / 3 * 4 : frameBytes_;
}

void TSoundLoop::Fill(std::uint8_t* out, std::size_t length) {
  std::size_t frames = length / FrameBytes();
  while (frames > 0) {
    // A run stops at the clip's end: for 480 frames from position 800 of 1,000, it copies 200,
    // wraps to 0 and copies 280.
    const auto run = static_cast<std::uint32_t>(std::min<std::size_t>(frames, frames_ - position_));
    const std::uint8_t* from = samples_ + std::size_t{position_} * frameBytes_;
    const std::size_t bytes = std::size_t{run} * frameBytes_;
    if (widened_) {
      // Little-endian 24-bit samples become the top three bytes of 32-bit ones.
      for (std::size_t i = 0; i < bytes; i += 3, out += 4) {
        out[0] = 0;
        std::memcpy(out + 1, from + i, 3);
      }
    } else {
      std::memcpy(out, from, bytes);
      out += bytes;
    }
    frames -= run;
    position_ = (position_ + run) % frames_;
  }
}

}  // namespace lv::runtime
