#include "jpeg/ScanCount.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace lv::jpeg {

namespace {

constexpr std::size_t kBufferBytes = 64 << 10;

// The file's bytes in order, a bufferful at a time.
class TReader {
 public:
  explicit TReader(const TByteSource& bytes) : bytes_(bytes), buffer_(kBufferBytes) {}

  // The next byte; false at the end or where the bytes cannot be read.
  bool Next(std::uint8_t& byte) {
    if (at_ == end_ && !Fill()) return false;
    byte = buffer_[at_++];
    return true;
  }
  // Steps over `count` bytes; false where the file ends first.
  bool Skip(std::uint64_t count) {
    const std::uint64_t held = end_ - at_;
    if (count <= held) {
      at_ += static_cast<std::size_t>(count);
      return true;
    }
    position_ += count - held;
    at_ = end_ = 0;
    return position_ <= bytes_.Size;
  }
  // Steps to the next 0xFF byte and over it; false where none is left.
  bool ToNextFF() {
    for (;;) {
      const auto* found =
          static_cast<const std::uint8_t*>(std::memchr(buffer_.data() + at_, 0xFF, end_ - at_));
      if (found != nullptr) {
        at_ = static_cast<std::size_t>(found - buffer_.data()) + 1;
        return true;
      }
      at_ = end_;
      if (!Fill()) return false;
    }
  }

 private:
  bool Fill() {
    if (position_ >= bytes_.Size) return false;
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBufferBytes, bytes_.Size - position_));
    if (!bytes_.Read(bytes_.Context, position_, buffer_.data(), count)) return false;
    position_ += count;
    at_ = 0;
    end_ = count;
    return true;
  }

  TByteSource bytes_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t position_ = 0;  // of the byte after the buffer's
  std::size_t at_ = 0, end_ = 0;
};

constexpr std::uint8_t kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kTem = 0x01;

bool IsRestart(std::uint8_t marker) {
  return marker >= 0xD0 && marker <= 0xD7;
}

// The marker after the 0xFF just read: fill bytes (more 0xFF) are stepped over.
bool MarkerCode(TReader& in, std::uint8_t& marker) {
  do {
    if (!in.Next(marker)) return false;
  } while (marker == 0xFF);
  return true;
}

// Steps over entropy-coded data to the marker that ends it.
bool EndOfScanData(TReader& in, std::uint8_t& marker) {
  for (;;) {
    if (!in.ToNextFF() || !MarkerCode(in, marker)) return false;
    if (marker != 0x00 && !IsRestart(marker)) return true;
  }
}

}  // namespace

TScanCount CountScans(const TByteSource& bytes, int maxScans, int maxPerComponent) {
  TScanCount count;
  TReader in(bytes);
  std::uint8_t first = 0, second = 0;
  if (!in.Next(first) || !in.Next(second) || first != 0xFF || second != kSoi) return count;
  std::array<int, 256> perComponent{};
  std::uint8_t marker = 0;
  // Between segments, anything up to the next 0xFF is skipped, as libjpeg skips it.
  bool haveMarker = false;
  for (;;) {
    if (!haveMarker && (!in.ToNextFF() || !MarkerCode(in, marker))) return count;
    haveMarker = false;
    if (marker == kEoi) return count;
    if (marker == kSoi || marker == kTem || marker == 0x00 || IsRestart(marker)) continue;
    std::uint8_t high = 0, low = 0;
    if (!in.Next(high) || !in.Next(low)) return count;
    const int length = high << 8 | low;
    if (length < 2) return count;
    if (marker != kSos) {
      if (!in.Skip(static_cast<std::uint64_t>(length - 2))) return count;
      continue;
    }
    ++count.Scans;
    std::uint8_t components = 0;
    if (!in.Next(components)) return count;
    for (int i = 0; i < components; ++i) {
      std::uint8_t id = 0, tables = 0;
      if (!in.Next(id) || !in.Next(tables)) return count;
      count.MostPerComponent = std::max(count.MostPerComponent, ++perComponent[id]);
    }
    if (count.Scans > maxScans || count.MostPerComponent > maxPerComponent) return count;
    const int rest = length - 3 - 2 * components;
    if (rest < 0 || !in.Skip(static_cast<std::uint64_t>(rest))) return count;
    if (!EndOfScanData(in, marker)) return count;
    haveMarker = true;
  }
}

}  // namespace lv::jpeg
