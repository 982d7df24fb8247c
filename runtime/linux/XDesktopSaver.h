// The desktop's own screen saver or locker taking the screen, which a show gives way to at once:
// the X server's screen saver turning on (MIT-SCREEN-SAVER; xss-lock, DPMS and the server's
// blanking follow it), or another client's window that covers the whole screen mapped over
// everything (override-redirect), as lockers such as i3lock map theirs before they take the
// keyboard, however they were started (xss-lock before a suspend, a locking key, a timer); or,
// for a locker that was up before the show started, another client keeping the keyboard or the
// pointer from the show's grab for a whole second. Followed on the grab's own X connection
// (XGrab.h); libXss is loaded at run time (Symbols.h).
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <vector>

namespace lv::runtime {

class TXDesktopSaver {
 public:
  // Asks for the notices on `display`'s root window.
  explicit TXDesktopSaver(Display* display);

  // Whether the server's saver is on now (asked after the notices are selected, so a change
  // after the answer still comes as a notice).
  bool OnNow() const;
  // Whether an event of the connection says that the desktop's saver or locker takes the
  // screen; false for events that are not the root window's.
  bool TakesOver(const XEvent& event);
  // Whether another client has kept the keyboard or the pointer from the show for a whole
  // second, given the answers of this try to take them (XGrabKeyboard's, XGrabPointer's).
  bool KeepsInput(int keyboard, int pointer);

 private:
  Display* display_;
  int saverNotice_ = -1;  // the event type of the saver's notices; -1 without the extension
  // Windows of other clients made over the whole screen, override-redirect, not yet mapped.
  std::vector<Window> covering_;
  // Since when another client has held the keyboard or the pointer against the show's grab.
  std::optional<std::chrono::steady_clock::time_point> keptSince_;
};

}  // namespace lv::runtime
