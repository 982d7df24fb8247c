/*
 * Judges from X events and grab answers whether something else has taken the screen. The
 * constructor selects the root window's notices, which TakesOver weighs one event at a time,
 * remembering windows between their creation and mapping. KeepsInput measures time across calls,
 * so it needs the answers of repeated grab tries.
 */
#include "runtime/linux/XDesktopSaver.h"

#include <algorithm>

#include "runtime/linux/Symbols.h"

namespace lv::runtime {

namespace {

// How long another client may keep the keyboard or the pointer from a starting show (a menu
// closing, a window manager's own brief grab) before the show takes it for a locker's.
constexpr std::chrono::seconds kKeptFor{1};

// Other failures, such as GrabNotViewable, don't mean that another client holds the device.
bool Kept(int status) {
  return status == AlreadyGrabbed || status == GrabFrozen;
}

}  // namespace

TXDesktopSaver::TXDesktopSaver(Display* display) : display_(display) {
  const Window root = DefaultRootWindow(display);
  X11().XSelectInput(display, root, SubstructureNotifyMask);
  const TXss& xss = Xss();
  int events = 0, errors = 0;
  if (!xss.Complete || !xss.XScreenSaverQueryExtension(display, &events, &errors)) return;
  xss.XScreenSaverSelectInput(display, root, ScreenSaverNotifyMask);
  saverNotice_ = events + ScreenSaverNotify;
}

bool TXDesktopSaver::OnNow() const {
  XScreenSaverInfo info{};
  return saverNotice_ >= 0 &&
         Xss().XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info) != 0 &&
         info.state == ScreenSaverOn;
}

bool TXDesktopSaver::TakesOver(const XEvent& event) {
  if (event.type == saverNotice_)
    return reinterpret_cast<const XScreenSaverNotifyEvent&>(event).state == ScreenSaverOn;
  switch (event.type) {
    case CreateNotify: {
      const XCreateWindowEvent& made = event.xcreatewindow;
      const int screen = DefaultScreen(display_);
      // On a 1920x1080 screen, a window at -1,-1 sized 1922x1082 counts: its edges reach 1921 and
      // 1081.
      if (made.override_redirect && made.x <= 0 && made.y <= 0 &&
          made.x + made.width >= DisplayWidth(display_, screen) &&
          made.y + made.height >= DisplayHeight(display_, screen))
        covering_.push_back(made.window);
      return false;
    }
    case DestroyNotify:
      // The server can reuse a destroyed window's id, so a stale entry could match an unrelated
      // window.
      std::erase(covering_, event.xdestroywindow.window);
      return false;
    case MapNotify:
      return std::find(covering_.begin(), covering_.end(), event.xmap.window) != covering_.end();
    default:
      return false;
  }
}

bool TXDesktopSaver::KeepsInput(int keyboard, int pointer) {
  if (!Kept(keyboard) && !Kept(pointer)) {
    keptSince_.reset();
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  // Only the first refusal starts the clock, so that try returns false; a later one counts from
  // it, whichever device is kept.
  if (!keptSince_) keptSince_ = now;
  return now - *keptSince_ >= kKeptFor;
}

}  // namespace lv::runtime
