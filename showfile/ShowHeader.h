// The payload's header as one value, and its encode/decode pair: the builder writes what
// EncodeHeader gives, the runtime reads with DecodeHeader, and tests and benchmarks make and
// check payloads with the same two.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "showfile/ShowFile.h"

namespace lv::show {

using Bytes = std::vector<std::uint8_t>;

// From Reserved to the last order entry. A show has at least one photo and one entry.
struct Header {
  std::uint8_t Reserved = kReservedValue;
  std::uint32_t SoundSize = 0;
  std::vector<std::uint32_t> PhotoSizes;  // in photo-table order
  TOrder Order;                           // in show order
  friend bool operator==(const Header&, const Header&) = default;
};

// Where each field starts in the encoded header, for a header of that many photos.
inline constexpr std::size_t kSoundSizeAt = kReservedSize;
inline constexpr std::size_t kPhotoHighAt = kSoundSizeAt + kSoundSizeSize;
inline constexpr std::size_t kPhotoSizesAt = kPhotoHighAt + kHighIndexSize;
constexpr std::size_t OrderHighAt(std::size_t photos) {
  return kPhotoSizesAt + kPhotoSizeSize * photos;
}
constexpr std::size_t OrderEntriesAt(std::size_t photos) {
  return OrderHighAt(photos) + kHighIndexSize;
}

// HeaderSize(photos, entries) bytes. The counts must be 1 to 65536.
Bytes EncodeHeader(const Header& header);

// Gives count bytes from offset on, or nothing when they are not there.
using ReadBytes = std::function<std::optional<Bytes>(std::uint64_t offset, std::size_t count)>;

// Reads the header starting at offset in three reads, each sized by the counts read before
// it; nothing when a read comes back empty.
std::optional<Header> DecodeHeader(const ReadBytes& read, std::uint64_t offset);

}  // namespace lv::show
