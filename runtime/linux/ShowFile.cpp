// The show file's system part on Linux: open, fstat, pread, mmap, close.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/ShowFileReader.h"

namespace lv::runtime {

ShowFileReader::ShowFileReader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0) return;
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(status.st_size);
}

void ShowFileReader::Close() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
  handle_ = kNoHandle;
}

bool ShowFileReader::ReadAt(std::uint64_t position, std::uint8_t* data, std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(static_cast<int>(handle_), data + done, count - done,
                              static_cast<off_t>(position + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::optional<TMappedBytes> ShowFileReader::Map(std::uint64_t position, std::uint64_t count) const {
  if (count == 0 || !Holds(position, count)) return std::nullopt;
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t start = position / page * page;
  const auto length = static_cast<std::size_t>(position - start + count);
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, static_cast<int>(handle_),
                      static_cast<off_t>(start));
  if (base == MAP_FAILED) return std::nullopt;
  // Read ahead of the reader, as for a file read from start to end: a player that reaches a
  // page finds it read in already instead of waiting for the disk.
  ::madvise(base, length, MADV_SEQUENTIAL);
  return TMappedBytes(base, length, static_cast<const std::uint8_t*>(base) + (position - start),
                      static_cast<std::size_t>(count));
}

void TMappedBytes::Unmap() {
  if (base_ != nullptr) ::munmap(base_, length_);
  base_ = nullptr;
}

}  // namespace lv::runtime
