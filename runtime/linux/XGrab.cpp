#include "runtime/linux/XGrab.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "runtime/linux/Symbols.h"
#include "runtime/linux/XDesktopSaver.h"

namespace lv::runtime {

namespace {

// How soon the grab is tried again while it cannot be taken (another client holds one, or the
// window is not viewable yet).
constexpr int kRetryMs = 10;

// The changes of the window after which a grab it held may have ended: X ends a grab whose
// window stops being viewable, as when a window manager that starts takes the window into a
// frame of its own (unmapped, reparented, mapped again, its frame mapped after it).
constexpr long kStructure = StructureNotifyMask | VisibilityChangeMask;

// The event mask under which the window takes an event of the type; 0 for the types the grab
// does not hand on.
long InputMask(int type) {
  switch (type) {
    case KeyPress:
      return KeyPressMask;
    case KeyRelease:
      return KeyReleaseMask;
    case ButtonPress:
      return ButtonPressMask;
    case ButtonRelease:
      return ButtonReleaseMask;
    case MotionNotify:
      return PointerMotionMask;
    default:
      return 0;
  }
}

}  // namespace

TXGrab::TXGrab(void* display, unsigned long window, std::function<void()> gaveWay)
    : window_(window), gaveWay_(std::move(gaveWay)) {
  if (display == nullptr || window == 0 || !X11().Complete) return;
  stop_ = ::eventfd(0, EFD_CLOEXEC);
  if (stop_ < 0) return;
  thread_ = std::thread(&TXGrab::Hold, this,
                        std::string(X11().XDisplayString(static_cast<Display*>(display))));
}

TXGrab::~TXGrab() {
  if (thread_.joinable()) {
    ::eventfd_write(stop_, 1);
    thread_.join();
  }
  if (stop_ >= 0) ::close(stop_);
}

void TXGrab::Hold(const std::string& name) {
  const TX11& x = X11();
  Display* display = x.XOpenDisplay(name.c_str());
  if (display == nullptr) return;
  x.XSelectInput(display, window_, kStructure);
  TXDesktopSaver desktopSaver(display);
  bool giveWay = desktopSaver.OnNow();
  bool held = false;
  while (!giveWay) {
    if (!held) {
      // Every event is reported to the window (owner_events False), nothing is frozen
      // (GrabModeAsync), the pointer may go anywhere and keeps the window's cursor. Taking it
      // again while it is held changes nothing.
      constexpr unsigned kPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
      const int keyboard =
          x.XGrabKeyboard(display, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
      const int pointer = x.XGrabPointer(display, window_, False, kPointerEvents, GrabModeAsync,
                                         GrabModeAsync, None, None, CurrentTime);
      held = keyboard == GrabSuccess && pointer == GrabSuccess;
      giveWay = desktopSaver.KeepsInput(keyboard, pointer);
    }
    // The grab brings the events here, reported on the window: they go on to it. A change of
    // the window's state has the grab taken again; the root window's events tell whether the
    // desktop's saver or locker takes the screen.
    while (x.XPending(display) > 0) {
      XEvent event;
      x.XNextEvent(display, &event);
      if (const long mask = InputMask(event.type); mask != 0) {
        x.XSendEvent(display, window_, False, mask, &event);
      } else if (event.xany.window == window_) {
        held = false;
      } else if (desktopSaver.TakesOver(event)) {
        giveWay = true;
      }
    }
    if (giveWay) break;
    x.XFlush(display);
    // Held, the thread sleeps until an event comes or it is told to end.
    pollfd waits[2] = {{x.XConnectionNumber(display), POLLIN, 0}, {stop_, POLLIN, 0}};
    if (::poll(waits, 2, held ? -1 : kRetryMs) < 0 && errno != EINTR) break;
    if (waits[1].revents != 0) break;
  }
  x.XCloseDisplay(display);  // which ends the grab
  if (giveWay && gaveWay_) gaveWay_();
}

}  // namespace lv::runtime
