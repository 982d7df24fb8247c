#include "builder/BuildFiles.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>

#include "platform/ErrorText.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace lv {
namespace {

// The bytes a copy the kernel refuses goes through at a time.
constexpr std::size_t kBufferSize = 256 * 1024;

constexpr std::size_t kSuffixSize = 8;

constexpr char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// Random letters and digits, so two builds into one folder never share a name.
std::string RandomSuffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kSuffixChars - 2);
  std::string suffix(kSuffixSize, ' ');
  for (char& c : suffix) c = kSuffixChars[pick(generator)];
  return suffix;
}

// The temporary file's hidden name for the show named name in folder, but for its random
// suffix: ".NAME.lvbuild-". Where the whole would pass the folder's longest name, NAME is cut
// short, at the start of a UTF-8 character so that the name stays text; the random suffix
// alone keeps two builds apart.
std::string TemporaryStem(const std::string& folder, std::string name) {
  constexpr std::string_view kTag = ".lvbuild-";
  const std::size_t longest = platform::LongestName(folder);
  const std::size_t fixed = 1 + kTag.size() + kSuffixSize;
  if (name.size() + fixed > longest) {
    std::size_t keep = longest > fixed ? longest - fixed : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name.resize(keep);
  }
  return "." + name + std::string(kTag);
}

// Removes the temporary files in folder that builds of the show with this stem left behind
// when they were killed (a power cut, SIGKILL): the stem followed by a suffix that
// RandomSuffix could have made, and held by no build.
void RemoveLeftovers(const std::string& folder, const std::string& stem) {
  for (const std::string& name : platform::NamesStartingWith(folder, stem)) {
    const std::string_view suffix = std::string_view(name).substr(stem.size());
    if (suffix.size() == kSuffixSize &&
        suffix.find_first_not_of(kSuffixChars) == std::string_view::npos) {
      platform::RemoveUnlessHeld(folder + name);
    }
  }
}

// Why a file of this kind cannot be read as a whole file; empty for a regular file.
std::string KindReason(const platform::FileInfo& info, const std::string& what) {
  if (info.Kind == platform::FileKind::Regular) return {};
  if (info.Kind == platform::FileKind::Folder) return "the " + what + " is a folder, not a file";
  return "the " + what + " is not a regular file";
}

// An output whose file cannot be found (a loop of symbolic links, a folder that cannot be
// searched): nothing is written through it.
BuildError UnresolvedOutput(const std::string& destination) {
  return BuildError{destination, "the output cannot be resolved: " + platform::ErrorText(errno)};
}

KernelCopy kernelCopy = platform::CopyBetween;
DiskSync diskSync = platform::SyncFile;

}  // namespace

BuildError SystemError(const std::string& file) {
  return BuildError{file, platform::ErrorText(errno)};
}

BuildFailure RegularFileLength(const std::string& path, const std::string& what,
                               std::uint64_t& length) {
  platform::FileInfo info;
  if (!platform::LookAt(path, info)) return BuildError{path, "the " + what + " is missing"};
  if (std::string reason = KindReason(info, what); !reason.empty()) {
    return BuildError{path, reason};
  }
  length = info.Length;
  return std::nullopt;
}

BuildFailure CheckOutputPath(const std::string& destination,
                             const std::vector<BuildInput>& inputs) {
  platform::FileInfo out;
  if (!platform::LookAt(destination, out)) {
    if (errno == ENOENT) return std::nullopt;  // a new file
    return UnresolvedOutput(destination);
  }
  if (std::string reason = KindReason(out, "output"); !reason.empty()) {
    return BuildError{destination, reason};
  }
  for (const BuildInput& input : inputs) {
    platform::FileInfo in;
    if (platform::LookAt(input.Path, in) && in.Volume == out.Volume && in.Id == out.Id) {
      return BuildError{destination, "the output is the same file as the " + input.What + " " +
                                         input.Path + "; it would be destroyed"};
    }
  }
  return std::nullopt;
}

SourceFile::~SourceFile() {
  Close();
}

BuildFailure SourceFile::Open(const std::string& path) {
  Close();
  path_ = path;
  fd_ = platform::OpenToRead(path);
  if (fd_ < 0) return SystemError(path);
  platform::FileInfo info;
  if (!platform::LookAtOpen(fd_, info)) return SystemError(path);
  if (info.Kind != platform::FileKind::Regular) {
    Close();
    return BuildError{path, "the file is no longer a regular file"};
  }
  return std::nullopt;
}

BuildFailure SourceFile::Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = platform::ReadSome(fd_, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError(path_);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

void SourceFile::Close() {
  if (fd_ >= 0) platform::CloseFile(fd_);
  fd_ = -1;
}

void SetKernelCopy(KernelCopy copy) {
  kernelCopy = copy != nullptr ? copy : platform::CopyBetween;
}

void SetDiskSync(DiskSync sync) {
  diskSync = sync != nullptr ? sync : platform::SyncFile;
}

OutputFile::~OutputFile() {
  Discard();
}

BuildFailure OutputFile::Create(const std::string& destination) {
  Discard();
  destination_ = destination;
  target_ = platform::LinkTarget(destination);
  if (target_.empty()) return UnresolvedOutput(destination);
  const std::string folder = platform::FolderPart(target_);
  const std::string stem = TemporaryStem(folder, platform::NamePart(target_));
  RemoveLeftovers(folder, stem);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + stem + RandomSuffix();
    fd_ = platform::CreateNewFile(candidate);
    if (fd_ >= 0) {
      temporary_ = candidate;
      platform::CopyPermissions(fd_, target_);
      return std::nullopt;
    }
    if (errno != EEXIST) break;
  }
  return SystemError(destination);
}

BuildFailure OutputFile::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = platform::WriteSome(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;  // a regular file never takes nothing without a reason
    if (n <= 0) return SystemError(destination_);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

BuildFailure OutputFile::CopyFrom(SourceFile& source, std::size_t size, std::size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = kernelCopy(source.Descriptor(), fd_, size - got);
    if (n < 0 && errno == EINTR) continue;
    // Refused (another file system, a kernel or file system without it), failed, or stopped
    // short: the buffered copy below carries on from where the kernel left both positions,
    // and reports a real failure against the file it concerns.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  while (got < size) {
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    std::size_t read = 0;
    if (auto error = source.Read(buffer_.data(), std::min(buffer_.size(), size - got), read)) {
      return error;
    }
    if (auto error = Write(buffer_.data(), read)) return error;
    got += read;
    if (read == 0) break;  // the source's end
  }
  return std::nullopt;
}

BuildFailure OutputFile::Sync() {
  // The bytes reach the disk before the name does, so a power cut right after the rename
  // cannot leave an empty or partial show under the destination's name.
  if (diskSync(fd_) != 0) {
    BuildError error = SystemError(destination_);
    Discard();
    return error;
  }
  return std::nullopt;
}

BuildFailure OutputFile::Commit() {
  const int fd = fd_;
  fd_ = -1;
  if (!platform::RenameOpenFileOver(fd, temporary_, target_)) {
    BuildError error = SystemError(destination_);
    Discard();
    return error;
  }
  temporary_.clear();
  // Then the folder's entry: the new name survives a power cut too. The show is already in
  // place here, so a folder that cannot be synced is not a failed build.
  platform::SyncFolder(platform::FolderPart(target_));
  return std::nullopt;
}

void OutputFile::Discard() {
  if (fd_ >= 0) platform::CloseFile(fd_);
  fd_ = -1;
  if (!temporary_.empty()) platform::RemoveFile(temporary_);
  temporary_.clear();
}

}  // namespace lv
