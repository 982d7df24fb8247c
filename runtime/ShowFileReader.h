// The show file, opened once when the show starts and kept open until it ends. The payload
// and every slide's photo are read through this one open file, so a show file rebuilt under
// the same name while the show runs does not disturb it: the running show keeps reading the
// file it started from. While it is open other programs may read the file but not write it
// (where the system has share modes). Positioned reads are POSIX pread on Linux and
// SetFilePointerEx with ReadFile on Windows; mapped bytes are mmap and MapViewOfFile
// (linux/ShowFile.cpp, windows/ShowFile.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lv::runtime {

// Bytes of the show file mapped into memory read-only: the system reads them in from the file
// as they are first read, nothing copies them, and they stay as they were while the show runs
// (the file is the running program's own). Unmapped when the object goes; empty when none.
class TMappedBytes {
 public:
  TMappedBytes() = default;
  ~TMappedBytes();
  TMappedBytes(TMappedBytes&& other) noexcept;
  TMappedBytes& operator=(TMappedBytes&& other) noexcept;
  void swap(TMappedBytes& other) noexcept;

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint8_t* begin() const { return data_; }
  const std::uint8_t* end() const { return data_ + size_; }

 private:
  friend class ShowFileReader;
  // The mapping from base, length bytes, holds the size bytes at data.
  TMappedBytes(void* base, std::size_t length, const std::uint8_t* data, std::size_t size)
      : base_(base), length_(length), data_(data), size_(size) {}
  void Unmap();  // the system's part

  void* base_ = nullptr;  // the mapping starts at a boundary the system sets, before data_
  std::size_t length_ = 0;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

class ShowFileReader {
 public:
  ShowFileReader() = default;                        // no file: every read fails
  explicit ShowFileReader(const std::string& path);  // in UTF-8 on Windows
  ~ShowFileReader();
  ShowFileReader(ShowFileReader&& other) noexcept;
  ShowFileReader& operator=(ShowFileReader&& other) noexcept;

  bool IsOpen() const { return handle_ != kNoHandle; }
  // The file's size when it was opened; 0 when none is open.
  std::uint64_t Size() const { return IsOpen() ? size_ : 0; }

  // The count bytes at position; nothing when the file ends before them. The count is
  // checked against the file's size, taken when it was opened, before anything is
  // allocated for it.
  // Buffer is any contiguous byte container constructible from a size.
  template <typename Buffer = std::vector<std::uint8_t>>
  std::optional<Buffer> Read(std::uint64_t position, std::uint64_t count) const {
    if (!Holds(position, count)) return std::nullopt;
    Buffer bytes(static_cast<std::size_t>(count));
    if (!ReadAt(position, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
  }

  // Whether the file, as it was when opened, holds the count bytes at position.
  bool Holds(std::uint64_t position, std::uint64_t count) const {
    return IsOpen() && position <= size_ && count <= size_ - position;
  }
  // Fills data with the count bytes at position; false when the file ends before them.
  bool ReadInto(std::uint64_t position, std::uint8_t* data, std::size_t count) const {
    return Holds(position, count) && ReadAt(position, data, count);
  }
  // The count bytes at position (count at least 1), mapped instead of read; nothing when the
  // file ends before them or they cannot be mapped. Bytes read from the mapping in order are
  // read in from the file ahead of the reader.
  std::optional<TMappedBytes> Map(std::uint64_t position, std::uint64_t count) const;

 private:
  // A POSIX file descriptor or a Windows HANDLE; both systems' "no file" is -1.
  static constexpr std::intptr_t kNoHandle = -1;

  // The system's part: fills data with exactly count bytes from position, or fails.
  bool ReadAt(std::uint64_t position, std::uint8_t* data, std::size_t count) const;
  void Close();

  std::intptr_t handle_ = kNoHandle;
  std::uint64_t size_ = 0;
};

}  // namespace lv::runtime
