#include "runtime/linux/EventWait.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>

#include "runtime/linux/Symbols.h"

namespace lv::runtime {

namespace {

int WakeDescriptor() {
  static const int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return descriptor;
}

}  // namespace

bool EventWaitReady() {
  return WakeDescriptor() >= 0 && X11().Complete;
}

void WakeEventWait() {
  if (WakeDescriptor() >= 0) ::eventfd_write(WakeDescriptor(), 1);
}

void WaitForEvents(void* display) {
  const TX11& x = X11();
  auto* connection = static_cast<Display*>(display);
  // What was asked of the server goes out before the wait, and every event that has come is
  // taken in first (XPending): while Xlib writes to a server slow to read, it reads the events
  // that come meanwhile into a queue of its own, where poll on the connection cannot see them.
  if (!EventWaitReady() || x.XPending(connection) > 0) return;
  pollfd waits[2] = {{x.XConnectionNumber(connection), POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}};
  if (::poll(waits, 2, -1) > 0 && waits[1].revents != 0) {
    eventfd_t count = 0;
    ::eventfd_read(WakeDescriptor(), &count);
  }
}

}  // namespace lv::runtime
