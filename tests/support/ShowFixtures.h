// Payloads made in code, as a builder writes them, for tests and benchmarks of the runtime.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "showfile/PayloadLayout.h"
#include "showfile/ShowHeader.h"
#include "tests/support/Fixtures.h"

namespace lv::testing {

// The bytes of a payload: the header for these photos and this sound, the sound, the photos.
inline fixtures::Bytes Payload(const show::TOrder& order,
                               const std::vector<fixtures::Bytes>& photos,
                               const fixtures::Bytes& sound = {},
                               std::uint8_t reserved = show::kReservedValue) {
  std::vector<std::uint32_t> sizes;
  for (const auto& photo : photos) sizes.push_back(static_cast<std::uint32_t>(photo.size()));
  fixtures::Bytes out =
      show::EncodeHeader({reserved, static_cast<std::uint32_t>(sound.size()), sizes, order});
  out.insert(out.end(), sound.begin(), sound.end());
  for (const auto& photo : photos) out.insert(out.end(), photo.begin(), photo.end());
  return out;
}

// A show file as the builder writes it, with a stand-in for the runtime: the ELF magic, the
// runtime's payload offset slot stamped with where the payload starts, then the payload (one
// slide by default).
inline fixtures::Bytes ShowFileBytes(fixtures::Bytes payload = {}) {
  if (payload.empty()) payload = Payload({{0, 1, 0}}, {{0xFF, 0xD8, 0xFF, 0xD9}});
  const std::string runtime = std::string(
                                  "\x7f"
                                  "ELF\2\1\1",
                                  8) +
                              std::string(LV_PAYLOAD_OFFSET_MARKER, show::kPayloadOffsetMarkerSize);
  fixtures::Bytes out(runtime.begin(), runtime.end());
  out.resize(out.size() + 4);
  show::PutU32(out.data() + out.size() - 4, static_cast<std::uint32_t>(out.size()));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

}  // namespace lv::testing
