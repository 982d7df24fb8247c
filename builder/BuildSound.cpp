/*
 * Measures the sound for a build and refuses what cannot be played, giving the WAV check a
 * callback that reads just the ranges it asks for.
 */
#include "builder/BuildSound.h"

#include <cerrno>

#include "platform/Files.h"
#include "showfile/WavCheck.h"

namespace lv {

namespace {

// Exactly count bytes of the open file from offset on, or nothing.
std::optional<show::Bytes> ReadAt(int fd, std::uint64_t offset, std::size_t count) {
  show::Bytes bytes(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = platform::ReadSomeAt(fd, bytes.data() + got, count - got, offset + got);
    // A read interrupted by a signal is tried again. End of file or another error before count
    // bytes gives nothing, so the check never sees a partly filled buffer.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

BuildFailure SoundLength(const std::string& path, std::uint64_t& length) {
  length = 0;
  platform::FileInfo info;
  if (!platform::LookAt(path, info)) return std::nullopt;  // a silent show
  if (auto error = RegularFileLength(path, "sound", length)) return error;
  // Decided before the WAV check, so an empty file counts as silence and not as a malformed sound.
  if (length == 0) return std::nullopt;
  SourceFile sound;
  if (auto error = sound.Open(path)) return error;
  const int fd = sound.Descriptor();
  const show::WavCheck check = show::CheckWav(
      [fd](std::uint64_t offset, std::size_t count) { return ReadAt(fd, offset, count); }, length);
  if (!check.Playable()) {
    return BuildError{path, "the sound is not a WAV file the show can play: " + check.Problem};
  }
  return std::nullopt;
}

}  // namespace lv
