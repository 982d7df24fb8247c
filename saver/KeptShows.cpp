/*
 * Puts a runnable copy of a show into the kept folder or at the one preview path, and compares
 * files byte by byte. KeepShow and PreviewShow both start with CheckShowFile and return early
 * where no copy is needed. Otherwise WholeCopy builds the file under a temporary name in the
 * target's folder, and only a finished copy gets its final name. A preview replaces the one before
 * it, while a kept copy takes a free name or gives way to a runnable file with the same bytes.
 */
#include "saver/KeptShows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/ErrorText.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/linux/UserDirs.h"
#include "saver/SaverInstall.h"

namespace lv::saver {
namespace {

// The most names KeepShow tries before it gives up: " (2)" to " (999)".
constexpr int kMostNames = 999;
constexpr std::size_t kChunk = 1 << 16;

// The n-th name for a copy of name: name itself, then "stem (n).ext".
std::string NumberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const std::string extension = platform::ExtensionPart(name);
  const std::string stem = name.substr(0, name.size() - extension.size());
  return stem + " (" + std::to_string(n) + ")" + extension;
}

// Copies all of in to out from their starts; 0 or an errno value.
int CopyAll(int in, int out) {
  std::vector<char> buffer;
  for (;;) {
    ssize_t n = platform::CopyBetween(in, out, kChunk);
    if (n < 0 && errno == EINTR) continue;
    // Zero comes here as well as an error: only a read that returns 0 ends the copy, so a
    // CopyBetween that moves nothing is not taken for the end of the file.
    if (n <= 0) {
      // Where the system has no copy between these files: read and write.
      if (buffer.empty()) buffer.resize(kChunk);
      n = platform::ReadSome(in, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) return 0;
      // A write may take less than it was given: with n at 65536 and a first write of 40000, the
      // second starts at 40000 and asks for 25536.
      for (ssize_t done = 0; done < n;) {
        const ssize_t w =
            platform::WriteSome(out, buffer.data() + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes would repeat without end, so it is reported as a full disk.
        if (w <= 0) return w < 0 ? errno : ENOSPC;
        done += w;
      }
    }
  }
}

// A whole copy of show in a new file of folder under a temporary name, runnable and on the
// disk; its path, or empty with problem set.
std::string WholeCopy(const std::string& show, const std::string& folder, std::string& problem) {
  const int in = platform::OpenToRead(show);
  if (in < 0) {
    problem = "The show " + show + " cannot be read: " + platform::ErrorText(errno);
    return {};
  }
  // folder must end in a separator, since the name is appended as is. Staying in the target's
  // folder keeps the later rename or link within one file system, as both require.
  std::string temporary = folder + ".keeping-XXXXXX";
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  int error = out < 0 ? errno : CopyAll(in, out);
  platform::CloseFile(in);
  if (out >= 0) {
    // mkostemp creates the file with mode 0600, so the run bits have to be added here.
    if (error == 0 && ::fchmod(out, 0755) != 0) error = errno;
    if (error == 0 && platform::SyncFile(out) != 0) error = errno;
    // A failed close spoils the copy too, but the first error is the one reported.
    if (platform::CloseFile(out) != 0 && error == 0) error = errno;
    if (error != 0) platform::RemoveFile(temporary);
  }
  if (error != 0) {
    problem = "The show could not be copied into " + folder + ": " + platform::ErrorText(error);
    return {};
  }
  return temporary;
}

}  // namespace

std::string KeptShowsFolder() {
  return platform::DataHome() + "/lumivane/shows/";
}

bool SameBytes(const std::string& one, const std::string& other) {
  std::error_code error;
  const auto size = std::filesystem::file_size(one, error);
  if (error || std::filesystem::file_size(other, error) != size || error) return false;
  const int a = platform::OpenToRead(one);
  const int b = platform::OpenToRead(other);
  bool same = a >= 0 && b >= 0;
  std::vector<char> left(kChunk), right(kChunk);
  // The sizes are equal by now, so two empty files skip the loop and match. A read of 0 means a
  // file shrank meanwhile; it ends the comparison as different instead of looping on.
  for (std::uint64_t at = 0; same && at < size;) {
    const ssize_t n = platform::ReadSomeAt(a, left.data(), kChunk, at);
    same = n > 0 && platform::ReadSomeAt(b, right.data(), static_cast<std::size_t>(n), at) == n &&
           std::equal(left.begin(), left.begin() + n, right.begin());
    at += static_cast<std::uint64_t>(n);
  }
  if (a >= 0) platform::CloseFile(a);
  if (b >= 0) platform::CloseFile(b);
  return same;
}

KeptShow PreviewShow(const std::string& show) {
  if (std::string problem = CheckShowFile(show); !problem.empty()) return {{}, problem};
  if (::access(show.c_str(), X_OK) == 0) return {show, {}};
  const std::string preview = platform::PreviewFilePath();
  if (!platform::EnsurePreviewFolder()) {
    return {{},
            "The folder " + platform::FolderPart(preview) +
                " could not be made: " + platform::ErrorText(errno)};
  }
  std::string problem;
  const std::string copy = WholeCopy(show, platform::FolderPart(preview), problem);
  if (copy.empty()) return {{}, problem};
  // The rename swaps the file behind the name in one step, so a preview still running keeps its
  // old file.
  if (::rename(copy.c_str(), preview.c_str()) != 0) {
    problem = "The preview " + preview + " could not be written: " + platform::ErrorText(errno);
    platform::RemoveFile(copy);
    return {{}, problem};
  }
  return {preview, {}};
}

KeptShow KeepShow(const std::string& show) {
  if (std::string problem = CheckShowFile(show); !problem.empty()) return {{}, problem};
  std::error_code error;
  // The folder test below compares text, so "." and ".." are folded away first; symbolic links are
  // not resolved.
  const std::string path = std::filesystem::absolute(show, error).lexically_normal();
  const std::string folder = KeptShowsFolder();
  if (platform::FolderPart(path) == folder) return {path, {}};
  if (!platform::EnsurePrivateFolder(folder.substr(0, folder.size() - 1))) {
    return {{}, "The folder " + folder + " could not be made: " + platform::ErrorText(errno)};
  }
  const std::string name = platform::NamePart(path);
  std::string copy;  // made once, at the first free name
  std::string problem;
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string candidate = folder + NumberedName(name, n);
    if (platform::FileExists(candidate) || std::filesystem::is_symlink(candidate, error)) {
      // The same bytes without run permission do not count: the file is left alone and the next
      // number is tried.
      if (::access(candidate.c_str(), X_OK) == 0 && SameBytes(candidate, path)) {
        // A copy exists here when an earlier round made it and then lost its name at the link.
        if (!copy.empty()) platform::RemoveFile(copy);
        return {candidate, {}};
      }
      continue;
    }
    if (copy.empty()) copy = WholeCopy(path, folder, problem);
    if (copy.empty()) return {{}, problem};
    // A new name for the whole copy; taken meanwhile, the next one is tried.
    if (::link(copy.c_str(), candidate.c_str()) == 0) {
      platform::RemoveFile(copy);
      platform::SyncFolder(folder);
      return {candidate, {}};
    }
    if (errno != EEXIST) {
      problem = "The show could not be kept as " + candidate + ": " + platform::ErrorText(errno);
      platform::RemoveFile(copy);
      return {{}, problem};
    }
  }
  if (!copy.empty()) platform::RemoveFile(copy);
  return {{}, "The folder " + folder + " holds too many shows named " + name};
}

}  // namespace lv::saver
