// Payloads made in code, as a builder writes them, for tests and benchmarks of the runtime.
#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace lv::testing
