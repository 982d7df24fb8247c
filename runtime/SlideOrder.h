// The order in which a show's entries come, round after round: as stored, or, where the show
// asks for it, a new random order every round.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace lv::runtime {

// The generator of a show's random orders.
using TRandom = std::mt19937_64;

// A seed from the system's randomness (the clock where it has none), new at every start.
std::uint64_t SystemSeed();

// One round of the entries 0 .. count - 1: in stored order, or shuffled, every entry once.
// A shuffled round of more than one entry never starts with `last`, the entry shown before it.
std::vector<std::uint16_t> Round(std::size_t count, bool shuffled,
                                 std::optional<std::uint16_t> last, TRandom& random);

}  // namespace lv::runtime
