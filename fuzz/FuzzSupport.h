// What the fuzz targets share: an in-memory file for code that reads files by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lv::fuzzing {

// A file that lives in memory (memfd), rewritten for every input; Path() names it for open().
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Makes the file hold exactly the head bytes followed by the data.
  void Write(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* data,
             std::size_t size);
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace lv::fuzzing
