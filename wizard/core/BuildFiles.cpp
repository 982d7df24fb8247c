/*
 * Reads source files and writes a build's output through plain file descriptors, reporting a
 * failure as the file's name with the system's message. OutputFile works in a fixed order: Create
 * opens a temporary file beside the destination, Write fills it, and Commit renames it over the
 * destination. Until that rename the destination is untouched, and Discard, which the destructor
 * calls too, removes the temporary file.
 */
#include "BuildFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "Paths.h"

namespace lv {
namespace {

// Eight random letters and digits, so two builds into one folder never share a name.
std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // Both bounds are included and sizeof counts the closing null: 37 - 2 = 35 is the index of the
  // last character, '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string suffix(8, ' ');
  for (char& c : suffix) c = kChars[pick(generator)];
  return suffix;
}

}  // namespace

BuildError SystemError(const std::string& file) {
  // Reads errno, so it must be called before anything else can change it.
  return BuildError{file, std::strerror(errno)};
}

std::optional<std::uint64_t> FileLength(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

SourceFile::~SourceFile() {
  Close();
}

BuildFailure SourceFile::Open(const std::string& path) {
  Close();
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return SystemError(path);
  return std::nullopt;
}

BuildFailure SourceFile::Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  // One read may return less than asked, so it repeats; without an error, got below size means the
  // file ended.
  while (got < size) {
    const ssize_t n = ::read(fd_, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError(path_);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

void SourceFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

OutputFile::~OutputFile() {
  Discard();
}

BuildFailure OutputFile::Create(const std::string& destination) {
  Discard();
  destination_ = destination;
  // The same folder keeps the rename within one file system, where it replaces the destination in
  // one step.
  const std::string stem =
      platform::FolderPart(destination) + "." + platform::NamePart(destination) + ".lvbuild-";
  // Mode 0777 less the umask: a show file is a program and gets the run bit.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + RandomSuffix();
    fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0777);
    if (fd_ >= 0) {
      temporary_ = candidate;
      return std::nullopt;
    }
    // Only a name already taken is worth another try.
    if (errno != EEXIST) break;
  }
  return SystemError(destination);
}

BuildFailure OutputFile::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // a regular file never takes nothing without a reason
    if (n <= 0) return SystemError(destination_);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

BuildFailure OutputFile::Commit() {
  const int fd = fd_;
  // Forgotten before the close, so that Discard does not close the same descriptor again.
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    // The message is taken first, since Discard's own calls may change errno.
    BuildError error = SystemError(destination_);
    Discard();
    return error;
  }
  temporary_.clear();
  return std::nullopt;
}

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace lv
