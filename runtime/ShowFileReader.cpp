#include "ShowFileReader.h"

#include <utility>

namespace lv::runtime {

ShowFileReader::ShowFileReader(ShowFileReader&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), size_(std::exchange(other.size_, 0)) {}

ShowFileReader& ShowFileReader::operator=(ShowFileReader&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, kNoHandle);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ShowFileReader::~ShowFileReader() {
  Close();
}

std::optional<std::vector<std::uint8_t>> ShowFileReader::Read(std::uint64_t position,
                                                              std::uint64_t count) const {
  if (!IsOpen() || position > size_ || count > size_ - position) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  if (!ReadAt(position, bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

}  // namespace lv::runtime
