#include "runtime/PayloadOffset.h"

#include "showfile/ShowFile.h"

namespace lv::runtime {

namespace {

// The marker, then P (little-endian) as the build stamps it. Volatile, so the program reads
// the stamped bytes instead of the zeros it was compiled with.
struct PayloadOffsetSlot {
  char marker[kPayloadOffsetMarkerSize];
  std::uint8_t value[4];
};
[[gnu::used]] const volatile PayloadOffsetSlot slot = {LV_PAYLOAD_OFFSET_MARKER, {0, 0, 0, 0}};

}  // namespace

std::uint32_t PayloadOffset() {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = slot.value[i];
  return show::GetU32(bytes);
}

}  // namespace lv::runtime
