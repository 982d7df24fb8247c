/*
 * Replaces Xlib's process-wide error handlers with two that end the process silently, one of them
 * sparing a late wake-up.
 */
#include "runtime/linux/XErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include "runtime/linux/Symbols.h"

namespace lv::runtime {

namespace {

int OnXError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  // _exit skips atexit handlers and destructors, so none of them calls Xlib from inside its
  // handler.
  _exit(0);
}

int OnXConnectionLost(Display*) {
  _exit(0);
}

}  // namespace

void QuietXErrors() {
  if (X11().XSetErrorHandler != nullptr) X11().XSetErrorHandler(OnXError);
  if (X11().XSetIOErrorHandler != nullptr) X11().XSetIOErrorHandler(OnXConnectionLost);
}

}  // namespace lv::runtime
