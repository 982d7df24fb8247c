#include "runtime/ShowFileReader.h"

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

}  // namespace lv::runtime
