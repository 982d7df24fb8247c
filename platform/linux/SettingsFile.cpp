#include "platform/linux/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace lv::platform {
namespace {

std::string Failure(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // a regular file never takes nothing without a reason
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string ReadSettingsFile(const std::string& path, std::string& text, unsigned& mode,
                             std::size_t limit) {
  text.clear();
  // Opened without blocking, so a FIFO with no writer answers at once, and looked at before
  // anything is read from it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? std::string() : Failure("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return path + " is not a regular file";
  }
  mode = st.st_mode & 07777;
  std::string failure;
  char buffer[16384];
  for (ssize_t n; text.size() < limit &&
                  (n = ::read(fd, buffer, std::min(sizeof buffer, limit - text.size()))) != 0;) {
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (errno != EINTR) {
      failure = Failure("cannot read", path);
      break;
    }
  }
  ::close(fd);
  return failure;
}

std::string ReplacedFile(const std::string& path, std::string& target) {
  target = path;
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return {};
  target = std::filesystem::canonical(path, error).string();
  if (error == std::errc::no_such_file_or_directory) {
    return path + " is a symbolic link to " + std::filesystem::read_symlink(path, error).string() +
           ", which does not exist";
  }
  if (error) return path + " is a symbolic link: " + error.message();
  return {};
}

std::string ReplaceSettingsFile(const std::string& path, std::string_view text, unsigned mode) {
  // The owner's write bit decides as well as access(): root may write any file, so access()
  // alone would never call one read-only for root.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 &&
      ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)) {
    return path + " is read-only";
  }
  std::string temp = path + ".lumivane-XXXXXX";
  // Created with O_EXCL under a name no file had: an existing name, a link included, is
  // passed over for another.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Failure("cannot write beside", path);
  std::string failure;
  if (!WriteAll(fd, text) || ::fchmod(fd, static_cast<mode_t>(mode)) != 0 || ::fsync(fd) != 0)
    failure = Failure("cannot write", path);
  if (::close(fd) != 0 && failure.empty()) failure = Failure("cannot write", path);
  if (failure.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
    failure = Failure("cannot replace", path);
  if (!failure.empty()) ::unlink(temp.c_str());
  return failure;
}

std::string RemoveSettingsFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  return Failure("cannot remove", path);
}

}  // namespace lv::platform
