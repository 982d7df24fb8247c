// The files of one build: sources read in chunks of an exact recorded length, and the output
// written into a temporary file beside its destination that replaces the destination only
// once every byte is written and closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lv {

// Why a build stopped: the file concerned and the reason, shown to the user as one line.
struct BuildError {
  std::string File;
  std::string Reason;
  bool Cancelled = false;
  std::string Text() const { return File + ": " + Reason; }
};
using BuildFailure = std::optional<BuildError>;  // nothing means success

// The reason of the last failed system call.
BuildError SystemError(const std::string& file);

// Length of an existing file, or nothing when path names no file (or a folder).
std::optional<std::uint64_t> FileLength(const std::string& path);

// A file opened for reading, closed with the object.
class SourceFile {
 public:
  SourceFile() = default;
  ~SourceFile();
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  BuildFailure Open(const std::string& path);
  // Reads up to size bytes; fewer only at the end of the file.
  BuildFailure Read(std::uint8_t* buffer, std::size_t size, std::size_t& got);
  void Close();
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// The show file being written. Create opens a new temporary file in the destination's folder;
// Commit closes it and renames it over the destination. Until then the destination is left
// as it was, and an output that is not committed removes its temporary file.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  BuildFailure Create(const std::string& destination);
  BuildFailure Write(const void* data, std::size_t size);
  BuildFailure Commit();
  // Closes and removes the temporary file; the destination stays as it was.
  void Discard();
  const std::string& Destination() const { return destination_; }

 private:
  int fd_ = -1;
  std::string destination_;
  std::string temporary_;
};

}  // namespace lv
