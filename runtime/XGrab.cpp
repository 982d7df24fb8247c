/*
 * Takes and gives back active grabs of the keyboard and the pointer. Each has its own flag, set on
 * GrabSuccess, which decides what Take still asks for and what the destructor releases.
 */
#include "runtime/XGrab.h"

#include <X11/Xlib.h>

#include "runtime/XLibrary.h"

namespace lv::runtime {

TXGrab::TXGrab(void* display, unsigned long window) : display_(display), window_(window) {}

TXGrab::~TXGrab() {
  auto* display = static_cast<Display*>(display_);
  if (keyboard_)
    LoadX<decltype(XUngrabKeyboard)>("libX11.so.6", "XUngrabKeyboard")(display, CurrentTime);
  if (pointer_)
    LoadX<decltype(XUngrabPointer)>("libX11.so.6", "XUngrabPointer")(display, CurrentTime);
  // The ungrab requests wait for no answer, so they are flushed out here.
  if (keyboard_ || pointer_) LoadX<decltype(XFlush)>("libX11.so.6", "XFlush")(display);
}

bool TXGrab::Take() {
  const auto grabKeyboard = LoadX<decltype(XGrabKeyboard)>("libX11.so.6", "XGrabKeyboard");
  const auto grabPointer = LoadX<decltype(XGrabPointer)>("libX11.so.6", "XGrabPointer");
  // Checked before either grab, so a missing function never leaves one device taken without the
  // other being tried.
  if (display_ == nullptr || window_ == 0 || grabKeyboard == nullptr || grabPointer == nullptr)
    return false;
  auto* display = static_cast<Display*>(display_);
  // Every event is reported to the show's window (owner_events False), nothing is frozen
  // (GrabModeAsync), the pointer may go anywhere and keeps the window's cursor.
  if (!keyboard_) {
    keyboard_ = grabKeyboard(display, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                GrabSuccess;
  }
  if (!pointer_) {
    constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    pointer_ = grabPointer(display, window_, False, kPointerEvents, GrabModeAsync, GrabModeAsync,
                           None, None, CurrentTime) == GrabSuccess;
  }
  // With only one held, that one is kept and the next call asks just for the other.
  return keyboard_ && pointer_;
}

}  // namespace lv::runtime
