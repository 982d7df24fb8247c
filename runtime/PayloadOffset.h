// The payload offset P: the runtime's own file size, built into the runtime. The build writes
// it into a marked 4-byte slot of the linked, stripped executable (tool StampPayloadOffset)
// and checks it; the file's size does not change by that. The slot lies within the file's
// first 4 KB, where file managers look for what a file is: the marker there makes a show
// known by its content (the MIME types of platform/linux/lumivane-mime.xml).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::runtime {

// The marker in front of the slot, its final zero included; it occurs exactly once in the
// runtime executable.
#define LV_PAYLOAD_OFFSET_MARKER "LumivanePayload"
inline constexpr std::size_t kPayloadOffsetMarkerSize = sizeof(LV_PAYLOAD_OFFSET_MARKER);
// The slot ends within the file's first kPayloadOffsetSlotEnd bytes: as much of a file as
// GLib's file managers read to tell its type.
inline constexpr std::size_t kPayloadOffsetSlotEnd = 4096;

// P as stamped into this executable.
std::uint32_t PayloadOffset();

}  // namespace lv::runtime
