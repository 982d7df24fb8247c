// Files on Linux: POSIX descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/Files.h"
#include "platform/Paths.h"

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

// True when path still names the file open as fd: a file that was removed, or replaced under
// its name, since it was opened is not the one at path any more.
bool StillAt(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The most symbolic links LinkTarget follows, as the kernel's own limit for a path.
constexpr int kMostLinks = 40;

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
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0777);
  if (fd < 0) return fd;
  // Between the open and the lock a clean-up may have taken the unlocked new file for a
  // leftover and removed it: then the name is taken anew, as if it had been in use.
  if (::flock(fd, LOCK_EX) != 0 || !StillAt(fd, path)) {
    ::close(fd);
    errno = EEXIST;
    return -1;
  }
  return fd;
}

bool RemoveUnlessHeld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  // The lock is kept while the name goes, so a build that takes the same file meanwhile sees
  // that it has been removed.
  const bool removed =
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, path) && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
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

bool RenameOpenFileOver(int fd, const std::string& from, const std::string& to) {
  const bool renamed = ::rename(from.c_str(), to.c_str()) == 0;
  const int error = errno;
  ::close(fd);  // only now: until the rename the file is held against clean-ups
  errno = error;
  return renamed;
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

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

std::string LinkTarget(const std::string& path) {
  std::string target = path;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<std::size_t>(n) == sizeof buffer) return target;  // no link
    const std::string next(buffer, static_cast<std::size_t>(n));
    target = next.starts_with('/') ? next : FolderPart(target) + next;
  }
  errno = ELOOP;
  return {};
}

void CopyPermissions(int fd, const std::string& model) {
  struct stat st {};
  if (::stat(model.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Owner and group first: changing them clears the set-id bits that the mode then restores.
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Only root may give the file away: keep at least the group, where the user is in it.
    [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
  }
  ::fchmod(fd, st.st_mode & 07777);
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
