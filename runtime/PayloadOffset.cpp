#include "runtime/PayloadOffset.h"

#include "showfile/ShowFile.h"

#ifndef _WIN32
extern "C" const volatile std::uint8_t lumivane_payload_offset[4];  // in the note below
#endif

namespace lv::runtime {

namespace {

#ifdef _WIN32
// The marker, then P (little-endian) as the build stamps it, at the head of the code section
// (the linker puts .init first there), so within the file's first page. Volatile, so the
// program reads the stamped bytes instead of the zeros it was compiled with.
struct PayloadOffsetSlot {
  char marker[kPayloadOffsetMarkerSize];
  std::uint8_t value[4];
};
[[gnu::used, gnu::section(".init")]] const volatile PayloadOffsetSlot slot = {
    LV_PAYLOAD_OFFSET_MARKER, {0, 0, 0, 0}};
const volatile std::uint8_t* const stamped = slot.value;
#else
// An ELF note named by the marker, of type 1, whose 4-byte description is P as the build
// stamps it. The linker puts notes right after the program headers, within the file's first
// page; the note is read-only and well formed for every tool that lists notes.
static_assert(kPayloadOffsetMarkerSize % 4 == 0, "a note's name is padded to 4 bytes");
asm(".pushsection .note.lumivane, \"a\", @note\n"
    ".balign 4\n"
    ".long 2f - 1f, 4, 1\n"
    "1: .asciz \"" LV_PAYLOAD_OFFSET_MARKER
    "\"\n"
    "2:\n"
    ".hidden lumivane_payload_offset\n"
    ".globl lumivane_payload_offset\n"
    "lumivane_payload_offset:\n"
    ".byte 0, 0, 0, 0\n"
    ".popsection\n");
const volatile std::uint8_t* const stamped = lumivane_payload_offset;
#endif

}  // namespace

std::uint32_t PayloadOffset() {
  std::uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = stamped[i];
  return show::GetU32(bytes);
}

}  // namespace lv::runtime
