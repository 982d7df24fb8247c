/*
 * Converts the payload's header between a value and its bytes. Encoding knows both counts
 * beforehand and fills one buffer at computed positions, while decoding has to learn each table's
 * length from the count stored before it.
 */
#include "showfile/ShowHeader.h"

namespace lv::show {

Bytes EncodeHeader(const Header& header) {
  const std::size_t photos = header.PhotoSizes.size();
  Bytes out(HeaderSize(photos, header.Order.size()));
  out[0] = header.Reserved;
  PutU32(&out[kSoundSizeAt], header.SoundSize);
  // Counts are stored less one so that 65536 fits in 16 bits, as 65535. An empty list would wrap
  // to that same 65535 and read back as 65536 photos.
  PutU16(&out[kPhotoHighAt], static_cast<std::uint16_t>(photos - 1));
  for (std::size_t i = 0; i < photos; ++i) {
    PutU32(&out[kPhotoSizesAt + kPhotoSizeSize * i], header.PhotoSizes[i]);
  }
  PutU16(&out[OrderHighAt(photos)], static_cast<std::uint16_t>(header.Order.size() - 1));
  for (std::size_t i = 0; i < header.Order.size(); ++i) {
    EncodeOrderEntry(header.Order[i], &out[OrderEntriesAt(photos) + kOrderEntrySize * i]);
  }
  return out;
}

std::optional<Header> DecodeHeader(const ReadBytes& read, std::uint64_t offset) {
  // Reserved, SoundSize, PhotoHigh.
  const auto fixed = read(offset, kPhotoSizesAt);
  if (!fixed) return std::nullopt;
  Header header;
  header.Reserved = (*fixed)[0];
  header.SoundSize = GetU32(&(*fixed)[kSoundSizeAt]);
  const std::size_t photos = GetU16(&(*fixed)[kPhotoHighAt]) + 1u;
  offset += kPhotoSizesAt;

  // Every photo's Size, then OrderHigh.
  const auto sizes = read(offset, kPhotoSizeSize * photos + kHighIndexSize);
  if (!sizes) return std::nullopt;
  offset += sizes->size();
  header.PhotoSizes.resize(photos);
  for (std::size_t i = 0; i < photos; ++i) {
    header.PhotoSizes[i] = GetU32(&(*sizes)[kPhotoSizeSize * i]);
  }
  const std::size_t entries = GetU16(&(*sizes)[kPhotoSizeSize * photos]) + 1u;

  // The order entries.
  const auto order = read(offset, kOrderEntrySize * entries);
  if (!order) return std::nullopt;
  header.Order.resize(entries);
  for (std::size_t i = 0; i < entries; ++i) {
    header.Order[i] = DecodeOrderEntry(&(*order)[kOrderEntrySize * i]);
  }
  return header;
}

}  // namespace lv::show
