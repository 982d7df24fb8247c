// Filling parts of an X window with one colour on the X server itself: the program touches no
// pixel for it and sends no pixels over, and the server paints the window's newly exposed parts
// in the colour last filled. Xlib is loaded at run time (Symbols.h).
#pragma once

#include "runtime/Screen.h"

namespace lv::runtime {

class TXFill {
 public:
  // `display` is an Xlib Display*, `window` a window on it; without them nothing is ready.
  TXFill(void* display, unsigned long window);
  ~TXFill();
  TXFill(const TXFill&) = delete;
  TXFill& operator=(const TXFill&) = delete;

  bool Ready() const { return gc_ != nullptr; }
  // Queues the fill of `rect` (window coordinates) with a pixel value of the window's visual,
  // which also becomes the window's background.
  void Fill(const TRect& rect, unsigned long pixel);
  // Sends what is queued; requests the program sends later on the display come after it.
  void Flush();

 private:
  void* display_;
  unsigned long window_;
  void* gc_ = nullptr;
};

}  // namespace lv::runtime
