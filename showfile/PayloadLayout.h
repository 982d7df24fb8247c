// Where the parts of a payload lie in a show file: its header at the payload offset, the sound
// block after it, then the photos one after another. The runtime reads its own show through
// this, and lvsaver checks a show file the same way before it makes it the screen saver, so
// both take exactly the same files as shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "showfile/ShowHeader.h"

namespace lv::show {

struct PayloadLayout {
  Header Head;
  std::uint64_t SoundAt = 0;  // where the sound block (Head.SoundSize bytes) starts
  TPhotos Photos;             // where each photo lies
};

// The layout of the payload at offset in a file of fileSize bytes; nothing when its header
// cannot be read, its sound block ends beyond the file or a photo starts beyond the 32-bit
// positions of a show file. (A photo whose data end early is found when it is due.)
std::optional<PayloadLayout> LayOutPayload(const ReadBytes& read, std::uint64_t offset,
                                           std::uint64_t fileSize);

// The marker in front of the runtime's 4-byte payload offset slot, its final zero included;
// it occurs exactly once in the runtime executable.
// (A macro, not a variable: the runtime must hold these bytes nowhere but in its slot.)
#define LV_PAYLOAD_OFFSET_MARKER "LumivanePayload"
inline constexpr std::size_t kPayloadOffsetMarkerSize = sizeof(LV_PAYLOAD_OFFSET_MARKER);
// The slot ends within the file's first kPayloadOffsetSlotEnd bytes: as much of a file as
// GLib's file managers read to tell its type.
inline constexpr std::size_t kPayloadOffsetSlotEnd = 4096;

}  // namespace lv::show
