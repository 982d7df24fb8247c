// A large buffer (the slide image's rows) that the kernel may back with
// transparent huge pages where it offers them, so filling it costs a few page faults instead
// of hundreds or thousands. Elsewhere it is an ordinary buffer. Growing it leaves the new
// bytes as they come (they are read or decoded into), so nothing is written twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lv::runtime {

template <typename T>
struct THugePageAllocator {
  using value_type = T;
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  // Below this a buffer comes from the ordinary heap.
  static constexpr std::size_t kLarge = std::size_t{256} << 10;

  THugePageAllocator() = default;
  template <typename U>
  THugePageAllocator(const THugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
    const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = ::operator new (whole, std::align_val_t{kHugePage});
#if defined(MADV_HUGEPAGE)
    ::madvise(memory, whole, MADV_HUGEPAGE);  // advice only: harmless where refused
#endif
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t n) {
    if (n * sizeof(T) < kLarge) {
      ::operator delete(memory);
    } else {
      ::operator delete (memory, std::align_val_t{kHugePage});
    }
  }
  template <typename U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const THugePageAllocator<U>&) const {
    return true;
  }
};

using TLargeBuffer = std::vector<std::uint8_t, THugePageAllocator<std::uint8_t>>;

}  // namespace lv::runtime
