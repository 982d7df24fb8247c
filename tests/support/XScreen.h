// The test's own connection to the X server: reading screen pixels and moving the pointer.
// Xlib's macros stay inside XScreen.cpp.
#pragma once

#include "tests/support/Fixtures.h"

namespace lv::testing {

class XScreen {
 public:
  XScreen();  // connects to $DISPLAY
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  bool Connected() const { return display_ != nullptr; }
  int Width() const;
  int Height() const;
  int Depth() const;  // bits per pixel of the root window
  // The colour of the root window's pixel at (x, y).
  fixtures::Rgb Pixel(int x, int y) const;
  void MovePointer(int x, int y) const;
  // Makes and maps a plain child window of the root, as a screen-saver daemon does for each
  // monitor; it goes when this connection closes. Its id.
  unsigned long MakeWindow(int x, int y, int width, int height) const;

 private:
  void* display_ = nullptr;
};

}  // namespace lv::testing
