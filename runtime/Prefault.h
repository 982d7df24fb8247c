// Writes over a block of fresh memory on a thread of its own, a page at a time, until it is
// done or stopped. The first write to each page of fresh memory costs a page fault: on this
// project's virtual test machines about 7 us, so 15-30 ms for the 8 MB of a full-screen window
// surface. Done ahead on a second core while the first slide is decoded, the thread that draws
// the slide finds the pages mapped.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace lv::runtime {

class TPrefault {
 public:
  // Starts writing zeros over the block; nothing happens where no thread can be started.
  TPrefault(void* memory, std::size_t bytes);
  ~TPrefault();  // stops and waits: the memory is the caller's again
  TPrefault(const TPrefault&) = delete;
  TPrefault& operator=(const TPrefault&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace lv::runtime
