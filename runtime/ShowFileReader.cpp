/*
 * Hands the open file and its mappings from one object to another, so that each is released once.
 * A moved-from object is left empty, and its destructor then has nothing to release.
 */
#include "runtime/ShowFileReader.h"

#include <utility>

namespace lv::runtime {

TMappedBytes::~TMappedBytes() {
  Unmap();
}

TMappedBytes::TMappedBytes(TMappedBytes&& other) noexcept {
  swap(other);
}

TMappedBytes& TMappedBytes::operator=(TMappedBytes&& other) noexcept {
  // The temporary leaves with this object's old mapping and unmaps it; self-assignment ends with
  // the mapping back in place.
  TMappedBytes(std::move(other)).swap(*this);
  return *this;
}

void TMappedBytes::swap(TMappedBytes& other) noexcept {
  std::swap(base_, other.base_);
  std::swap(length_, other.length_);
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
}

ShowFileReader::ShowFileReader(ShowFileReader&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), size_(std::exchange(other.size_, 0)) {}

ShowFileReader& ShowFileReader::operator=(ShowFileReader&& other) noexcept {
  // Without this test a self-move would close the file it is meant to keep.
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
