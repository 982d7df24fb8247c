// The payload offset P: the runtime's own file size, built into the runtime. The build writes
// it into a marked 4-byte slot of the linked, stripped executable (tool StampPayloadOffset)
// and checks it; the file's size does not change by that.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::runtime {

// The marker in front of the slot, its final zero included; it occurs exactly once in the
// runtime executable.
#define LV_PAYLOAD_OFFSET_MARKER "LumivanePayload"
inline constexpr std::size_t kPayloadOffsetMarkerSize = sizeof(LV_PAYLOAD_OFFSET_MARKER);

// P as stamped into this executable.
std::uint32_t PayloadOffset();

}  // namespace lv::runtime
