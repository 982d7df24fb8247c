// The files of one build: sources read at an exact recorded length, and the output written
// into a temporary file beside its destination that replaces the destination only once every
// byte is written and on the disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lv {

// Why a build stopped: the file concerned and the reason, shown to the user as one line.
struct BuildError {
  std::string File;
  std::string Reason;
  bool Cancelled = false;
  std::string Text() const { return File + ": " + Reason; }
};
using BuildFailure = std::optional<BuildError>;  // nothing means success

// The reason of the last failed system call, in the system's own words.
BuildError SystemError(const std::string& file);

// Length of the regular file at path; what ("photo", "runtime file") names it in the error
// for a missing file, a folder or another kind of file.
BuildFailure RegularFileLength(const std::string& path, const std::string& what,
                               std::uint64_t& length);

// A file the build reads, under the name it is known by in errors ("the photo").
struct BuildInput {
  std::string What;
  std::string Path;
};

// Refuses an output that exists and is not a regular file, or that is the same file (device
// and inode) as one of inputs: replacing it would destroy the thing being read; and an output
// that cannot be resolved (a loop of symbolic links), which no build could write as asked.
BuildFailure CheckOutputPath(const std::string& destination, const std::vector<BuildInput>& inputs);

// A regular file opened for reading, closed with the object. The open never blocks, whatever
// was put at the path since its length was taken.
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
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// The kernel's copy between two open files, from and to their current positions, as
// copy_file_range(2) does it: bytes copied, 0 or -1 with errno where it cannot.
using KernelCopy = ssize_t (*)(int in, int out, std::size_t size);
// Test seam: replaces the kernel's copy; nullptr restores copy_file_range.
void SetKernelCopy(KernelCopy copy);

// Puts a file's bytes on the disk, as fsync(2) does.
using DiskSync = int (*)(int fd);
// Test seam: replaces the sync; nullptr restores fsync.
void SetDiskSync(DiskSync sync);

// The show file being written. Create opens a new temporary file in the folder of the file
// the destination names (where the destination is a symbolic link, the file it leads to, so
// that the link stays), under a hidden name that fits the folder's longest name, with the
// permissions the user gave the file it replaces; Sync puts it on the disk and Commit renames
// it over that file. Until then the destination is left as it was, and an output that is not
// committed removes its temporary file. While it is written the temporary file is held, and
// Create removes the ones that earlier builds of the same show left behind when they were
// killed, never one that a running build still holds.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  BuildFailure Create(const std::string& destination);
  BuildFailure Write(const void* data, std::size_t size);
  // Copies up to size bytes from source's position, fewer only at the source's end. The
  // kernel copies them without passing them through the process where it can; where it
  // refuses, or stops short, the rest goes through a buffer.
  BuildFailure CopyFrom(SourceFile& source, std::size_t size, std::size_t& got);
  // Puts every byte written on the disk.
  BuildFailure Sync();
  // Renames the synced file over the destination's file and closes it.
  BuildFailure Commit();
  // Closes and removes the temporary file; the destination stays as it was.
  void Discard();
  const std::string& Destination() const { return destination_; }

 private:
  int fd_ = -1;
  std::string destination_;
  std::string target_;  // the file the destination names, through any symbolic links
  std::string temporary_;
  std::vector<std::uint8_t> buffer_;  // only for copies the kernel refuses
};

}  // namespace lv
