/*
 * A worker zeroes the block page by page, checking stop_ before each, so the destructor waits for
 * at most one page; the block must outlive the object.
 */
#include "runtime/Prefault.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace lv::runtime {

TPrefault::TPrefault(void* memory, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  try {
    thread_ = std::thread([this, memory, bytes, page] {
      auto* at = static_cast<std::uint8_t*>(memory);
      for (std::size_t done = 0; done < bytes && !stop_.load(std::memory_order_relaxed);
           done += page) {
        // The last step may be short: 10000 bytes in 4096-byte pages end with 1808.
        std::memset(at + done, 0, std::min(page, bytes - done));
      }
    });
  } catch (const std::system_error&) {
    // No thread: the pages are mapped as they are first drawn.
  }
}

TPrefault::~TPrefault() {
  stop_ = true;
  // Not joinable if starting the thread failed; join() would throw then.
  if (thread_.joinable()) thread_.join();
}

}  // namespace lv::runtime
