// Fills a window surface with one colour on a thread of its own, a band of rows at a time,
// until it is done or stopped. The first write to each page of fresh memory costs a page
// fault, and on virtual machines with shadow page tables more than that: for the 8 MB of a
// full-screen surface, more than drawing a slide into it. Done ahead on a second core while the
// first slide is decoded, the thread that draws the slide finds the pages mapped; and a
// surface that holds the window's colour can be put on the screen unseen, so that the server
// maps its side of the shared memory ahead too.
#pragma once

#include <SDL.h>

#include <atomic>
#include <thread>

namespace lv::runtime {

class TPrefault {
 public:
  // Starts filling `surface` with `pixel`; nothing happens where no thread can be started.
  TPrefault(SDL_Surface* surface, Uint32 pixel);
  ~TPrefault();  // stops and waits: the surface is the caller's again
  TPrefault(const TPrefault&) = delete;
  TPrefault& operator=(const TPrefault&) = delete;

  // Whether the whole surface holds the colour.
  bool Done() const { return done_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace lv::runtime
