/*
 * Fills the surface band by band on a thread, checking stop_ before each, so the destructor waits
 * for one band at most.
 */
#include "runtime/linux/Prefault.h"

#include <algorithm>
#include <system_error>

namespace lv::runtime {

namespace {

constexpr int kBandRows = 16;

}  // namespace

TPrefault::TPrefault(SDL_Surface* surface, Uint32 pixel) {
  try {
    thread_ = std::thread([this, surface, pixel] {
      for (int top = 0; top < surface->h; top += kBandRows) {
        if (stop_.load(std::memory_order_relaxed)) return;
        // The last band is cut to fit: at height 1080 it starts at row 1072 with 8 rows.
        const SDL_Rect band{0, top, surface->w, std::min(kBandRows, surface->h - top)};
        SDL_FillRect(surface, &band, pixel);
      }
      done_.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // No thread: the pages are mapped as they are first drawn.
  }
}

TPrefault::~TPrefault() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace lv::runtime
