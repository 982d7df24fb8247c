#include "runtime/SlideOrder.h"

#include <chrono>
#include <numeric>
#include <utility>

namespace lv::runtime {

std::uint64_t SystemSeed() {
  try {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

std::vector<std::uint16_t> Round(std::size_t count, bool shuffled,
                                 std::optional<std::uint16_t> last, TRandom& random) {
  std::vector<std::uint16_t> round(count);
  std::iota(round.begin(), round.end(), std::uint16_t{0});
  if (!shuffled || count < 2) return round;
  // Fisher-Yates, then the entry shown last, should it come first, changes places with one of
  // the others, each as likely.
  for (std::size_t i = count - 1; i > 0; --i)
    std::swap(round[i], round[std::uniform_int_distribution<std::size_t>(0, i)(random)]);
  if (last && round.front() == *last)
    std::swap(round.front(),
              round[std::uniform_int_distribution<std::size_t>(1, count - 1)(random)]);
  return round;
}

}  // namespace lv::runtime
