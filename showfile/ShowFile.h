// The layout of a show file: the runtime executable, copied whole, followed by the payload.
//
// Payload (all integers little-endian, no gaps, no alignment; Np photos, No order entries):
//   0           1 byte         Reserved: bit 0 set asks that photos larger than the screen be
//                              shrunk to fit it, bit 1 for a fade from each slide to the next,
//                              bit 2 for the slides in random order; other bits are written
//                              as 0 and ignored
//   1           4 bytes        SoundSize: length of the sound block, 0 for no sound
//   5           2 bytes        PhotoHigh = Np - 1
//   7           4 bytes x Np   Size of each photo, in photo-table order
//   7 + 4Np     2 bytes        OrderHigh = No - 1
//   9 + 4Np     8 bytes x No   order entries, in show order
//   then SoundSize bytes of WAV data, then every photo's JPEG data back to back.
// The payload starts right after the runtime's own bytes, at the payload offset P, which the
// runtime carries as a built-in constant equal to its own file size.
//
// The builder (the wizard's and lvbuild's) and the payload reader (runtime) both include this
// header; the
// header as a whole is encoded and decoded in ShowHeader.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lv::show {

// Counts are stored as highest indexes in 16 bits.
inline constexpr std::size_t kMaxPhotos = 65536;
inline constexpr std::size_t kMaxOrderEntries = 65536;
// The runtime handles positions as signed 32-bit values: a show file must stay below this.
inline constexpr std::uint64_t kShowFileSizeLimit = 2147483648ull;

inline constexpr std::size_t kReservedSize = 1;
inline constexpr std::size_t kSoundSizeSize = 4;
inline constexpr std::size_t kHighIndexSize = 2;
inline constexpr std::size_t kPhotoSizeSize = 4;
inline constexpr std::size_t kOrderEntrySize = 8;
inline constexpr std::uint8_t kReservedValue = 0;
// Bit of Reserved: photos larger than the screen are shrunk to fit it, keeping their
// proportions. Clear, photos are shown at their natural size.
inline constexpr std::uint8_t kReservedFitToScreen = 0x01;
// Bit of Reserved: each slide fades into the next. Clear, the change is a cut.
inline constexpr std::uint8_t kReservedFade = 0x02;
// Bit of Reserved: every round of the show comes in a new random order, each slide once per
// round. Clear, the slides come in the order the file lists them.
inline constexpr std::uint8_t kReservedShuffle = 0x04;

// Bytes from Reserved to the end of the last order entry.
constexpr std::uint64_t HeaderSize(std::uint64_t photos, std::uint64_t orderEntries) {
  return kReservedSize + kSoundSizeSize + kHighIndexSize + kPhotoSizeSize * photos +
         kHighIndexSize + kOrderEntrySize * orderEntries;
}

// One slide of the show (an element of TOrder): 8 bytes in the file.
struct OrderEntry {
  std::uint16_t PhotoIndex = 0;
  std::uint16_t Time = 0;   // seconds on screen
  std::uint32_t Color = 0;  // COLORREF 0x00BBGGRR around the photo
  friend bool operator==(const OrderEntry&, const OrderEntry&) = default;
};
using TOrder = std::vector<OrderEntry>;

// Where one photo's JPEG data lies in the show file (an element of the runtime's TPhotos).
// Offset is derived while reading, never stored.
struct PhotoRecord {
  std::uint32_t Offset = 0;
  std::uint32_t Size = 0;
};
using TPhotos = std::vector<PhotoRecord>;

// Little-endian field access that depends neither on the host's byte order nor on packing.
inline void PutU16(std::uint8_t* out, std::uint16_t v) {
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint16_t GetU16(const std::uint8_t* in) {
  return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

inline void EncodeOrderEntry(const OrderEntry& entry, std::uint8_t* out) {
  PutU16(out, entry.PhotoIndex);
  PutU16(out + 2, entry.Time);
  PutU32(out + 4, entry.Color);
}
inline OrderEntry DecodeOrderEntry(const std::uint8_t* in) {
  return OrderEntry{GetU16(in), GetU16(in + 2), GetU32(in + 4)};
}

}  // namespace lv::show
