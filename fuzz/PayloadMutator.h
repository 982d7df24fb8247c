// A mutator that knows the payload's layout (runtime/ShowFile.h): it sets header fields to
// values at their edges, truncates at field boundaries, extends the file, adds photo-table and
// order entries while keeping the layout whole, and leaves byte-level changes to libFuzzer,
// mostly inside the photos' JPEG data, where they keep the header intact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace lv::fuzzing {

// libFuzzer's own byte-level mutation; the mutator's fallback.
using ByteMutator = std::size_t (*)(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Mutates the payload in data (size bytes, room for maxSize) in place; returns the new size.
std::size_t MutatePayload(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                          std::minstd_rand& random, ByteMutator bytes);

}  // namespace lv::fuzzing
