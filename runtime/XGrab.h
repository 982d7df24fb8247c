// The show's hold on the keyboard and the pointer while its window covers the screen: an active
// grab of both on its X window, as screen savers take, so that every key and every pointer
// event comes to the show whatever window the window manager has given the focus (a window
// opened while the show runs takes it, hidden under the show). Released when the show ends, or
// with the window. Xlib is loaded at run time (XLibrary.h).
#pragma once

namespace lv::runtime {

class TXGrab {
 public:
  // `display` is an Xlib Display*, `window` a window on it; without them nothing is taken.
  TXGrab(void* display, unsigned long window);
  ~TXGrab();  // releases what was taken
  TXGrab(const TXGrab&) = delete;
  TXGrab& operator=(const TXGrab&) = delete;

  // Takes the keyboard and the pointer, each unless this grab holds it already: true once both
  // are held. A grab fails while the window is not viewable yet or another client holds one;
  // the caller tries again later.
  bool Take();

 private:
  void* display_;
  unsigned long window_;
  bool keyboard_ = false;
  bool pointer_ = false;
};

}  // namespace lv::runtime
