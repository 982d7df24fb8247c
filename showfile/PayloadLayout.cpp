/*
 * Turns a payload's header into absolute file positions: the decoded counts give the header's
 * length and so the start of the sound block, and adding up sizes from its end places each photo.
 */
#include "showfile/PayloadLayout.h"

#include <limits>
#include <utility>

namespace lv::show {

std::optional<PayloadLayout> LayOutPayload(const ReadBytes& read, std::uint64_t offset,
                                           std::uint64_t fileSize) {
  auto header = DecodeHeader(read, offset);
  if (!header) return std::nullopt;
  PayloadLayout layout;
  layout.SoundAt = offset + HeaderSize(header->PhotoSizes.size(), header->Order.size());
  if (layout.SoundAt > fileSize || header->SoundSize > fileSize - layout.SoundAt)
    return std::nullopt;
  // Photo i starts where photo i - 1 ends; positions in a show file are 32-bit values.
  std::uint64_t position = layout.SoundAt + header->SoundSize;
  layout.Photos.resize(header->PhotoSizes.size());
  for (std::size_t i = 0; i < layout.Photos.size(); ++i) {
    // The sum is kept in 64 bits so that it can pass this limit without wrapping: a photo starting
    // at 4294967295 is still taken, one at 4294967296 is not.
    if (position > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    layout.Photos[i] = {static_cast<std::uint32_t>(position), header->PhotoSizes[i]};
    position += header->PhotoSizes[i];
  }
  // Moved only here, because the loop above still reads the sizes through header.
  layout.Head = std::move(*header);
  return layout;
}

}  // namespace lv::show
