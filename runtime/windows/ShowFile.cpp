// The show file's system part on Windows: CreateFileW sharing reading only, GetFileSizeEx,
// SetFilePointerEx with ReadFile, CreateFileMappingW with MapViewOfFile, CloseHandle.
#include "runtime/windows/Win32.h"

#include <algorithm>

#include "platform/windows/Wide.h"
#include "runtime/ShowFileReader.h"

namespace lv::runtime {

namespace {
HANDLE AsHandle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}
}  // namespace

ShowFileReader::ShowFileReader(const std::string& path) {
  // While this handle is open nobody else can open the file for writing, so the size read below
  // stays valid.
  const HANDLE file = ::CreateFileW(platform::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size)) {
    ::CloseHandle(file);
    return;
  }
  // Stored only once the size is known, so both early returns leave the members untouched.
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
}

void ShowFileReader::Close() {
  if (IsOpen()) ::CloseHandle(AsHandle(handle_));
  handle_ = kNoHandle;
}

bool ShowFileReader::ReadAt(std::uint64_t position, std::uint8_t* data, std::size_t count) const {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(position);
  // The seek moves the handle's one file pointer, so calls on the same reader must not overlap.
  if (!::SetFilePointerEx(AsHandle(handle_), at, nullptr, FILE_BEGIN)) return false;
  std::size_t done = 0;
  while (done < count) {
    // ReadFile counts in 32 bits, so a large read goes in pieces of at most 1 GiB: 2.5 GiB takes
    // at least three.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
    DWORD n = 0;
    // Success with zero bytes means the end of the file. True therefore promises all bytes, while
    // false may leave the buffer partly filled.
    if (!::ReadFile(AsHandle(handle_), data + done, chunk, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

std::optional<TMappedBytes> ShowFileReader::Map(std::uint64_t position, std::uint64_t count) const {
  if (count == 0 || !Holds(position, count)) return std::nullopt;
  const HANDLE mapping =
      ::CreateFileMappingW(AsHandle(handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return std::nullopt;
  SYSTEM_INFO system{};
  ::GetSystemInfo(&system);
  // A view must start at a multiple of the allocation granularity. With 65536, position 70000 and
  // count 100 give start 65536 and length 4564, and the wanted bytes begin 4464 into the view.
  const std::uint64_t start =
      position / system.dwAllocationGranularity * system.dwAllocationGranularity;
  const auto length = static_cast<SIZE_T>(position - start + count);
  void* base = ::MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                               static_cast<DWORD>(start), length);
  ::CloseHandle(mapping);  // the view keeps the mapping
  if (base == nullptr) return std::nullopt;
  // The base travels with the data pointer because unmapping needs the address MapViewOfFile
  // returned.
  return TMappedBytes(base, length, static_cast<const std::uint8_t*>(base) + (position - start),
                      static_cast<std::size_t>(count));
}

void TMappedBytes::Unmap() {
  if (base_ != nullptr) ::UnmapViewOfFile(base_);
  // Cleared so that a repeated call does nothing.
  base_ = nullptr;
}

}  // namespace lv::runtime
