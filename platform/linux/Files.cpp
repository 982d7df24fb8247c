// Files on Linux: POSIX descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/Files.h"

namespace lv::platform {
namespace {

void Fill(const struct stat& st, FileInfo& info) {
  info.Kind = S_ISREG(st.st_mode)   ? FileKind::Regular
              : S_ISDIR(st.st_mode) ? FileKind::Folder
                                    : FileKind::Other;
  info.Length = static_cast<std::uint64_t>(st.st_size);
  info.Volume = static_cast<std::uint64_t>(st.st_dev);
  info.Id = static_cast<std::uint64_t>(st.st_ino);
}

}  // namespace

bool LookAt(const std::string& path, FileInfo& info) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  Fill(st, info);
  return true;
}

bool LookAtOpen(int fd, FileInfo& info) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  Fill(st, info);
  return true;
}

int OpenToRead(const std::string& path) {
  // Without O_NONBLOCK a FIFO put at the path would hold the open until a writer came.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int CreateNewFile(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0777);
}

ssize_t ReadSome(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t ReadSomeAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
  return ::pread(fd, buffer, size, static_cast<off_t>(offset));
}

ssize_t WriteSome(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}

ssize_t CopyBetween(int in, int out, std::size_t size) {
  return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}

int SyncFile(int fd) {
  return ::fsync(fd);
}

int CloseFile(int fd) {
  return ::close(fd);
}

bool RenameOver(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

void SyncFolder(const std::string& folder) {
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

std::size_t LongestName(const std::string& folder) {
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

std::FILE* StreamOf(int fd) {
  return ::fdopen(fd, "rb");
}

void RemoveNamesIn(const std::string& folder, std::span<const char* const> names) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) return;
  // The folder is opened once, without following a symbolic link in its own place, and each
  // name is unlinked relative to it.
  const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  for (const char* name : names) ::unlinkat(dir, name, 0);
  ::close(dir);
}

void RemoveEmptyFolder(const std::string& folder) {
  ::rmdir(folder.c_str());
}

}  // namespace lv::platform
