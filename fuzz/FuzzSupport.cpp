/*
 * Backs a path with a memfd that is created once and then emptied and refilled through the same
 * descriptor by each write, so the path stays good for as long as the object lives.
 */
#include "fuzz/FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace lv::fuzzing {

MemoryFile::MemoryFile() : fd_(memfd_create("lumivane-fuzz", 0)) {
  if (fd_ < 0) std::abort();
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  close(fd_);
}

void MemoryFile::Write(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* data,
                       std::size_t size) {
  const auto put = [this](const std::uint8_t* bytes, std::size_t count, off_t at) {
    while (count > 0) {
      const ssize_t written = pwrite(fd_, bytes, count, at);
      if (written <= 0) std::abort();
      bytes += written;
      count -= static_cast<std::size_t>(written);
      at += written;
    }
  };
  // Emptying the file first keeps a longer earlier input from leaving its tail behind a shorter
  // one.
  if (ftruncate(fd_, 0) != 0) std::abort();
  put(head, headSize, 0);
  put(data, size, static_cast<off_t>(headSize));
}

}  // namespace lv::fuzzing
