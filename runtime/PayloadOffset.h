// The payload offset P: the runtime's own file size, built into the runtime. The build writes
// it into a marked 4-byte slot of the linked, stripped executable (tool StampPayloadOffset)
// and checks it; the file's size does not change by that. The slot lies within the file's
// first 4 KB, where file managers look for what a file is: the marker there makes a show
// known by its content (the MIME types of platform/linux/lumivane-mime.xml).
#pragma once

#include <cstddef>
#include <cstdint>

#include "showfile/PayloadLayout.h"

namespace lv::runtime {

// The marker in front of the slot, and where the slot ends (showfile/PayloadLayout.h).
using show::kPayloadOffsetMarkerSize;
using show::kPayloadOffsetSlotEnd;

// P as stamped into this executable.
std::uint32_t PayloadOffset();

}  // namespace lv::runtime
