// The show file's system part on Linux: open, fstat, pread, close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/ShowFileReader.h"

namespace lv::runtime {

ShowFileReader::ShowFileReader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0) return;
  // The handle is stored only once both open and fstat have succeeded; after either fails, IsOpen
  // stays false and Holds refuses every range.
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(status.st_size);
}

void ShowFileReader::Close() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
  // Resetting the handle makes a second Close do nothing.
  handle_ = kNoHandle;
}

bool ShowFileReader::ReadAt(std::uint64_t position, std::uint8_t* data, std::size_t count) const {
  std::size_t done = 0;
  // pread may deliver fewer bytes than asked, so each pass continues at position + done; a return
  // of 0 means the file ended early.
  while (done < count) {
    const ssize_t n = ::pread(static_cast<int>(handle_), data + done, count - done,
                              static_cast<off_t>(position + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace lv::runtime
