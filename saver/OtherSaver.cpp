#include "saver/OtherSaver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lv::saver {
namespace {

bool CarriesVersion(Display* display, Window window, Atom version) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, window, version, 0, 16, False, XA_STRING, &type,
                                        &format, &items, &after, &data) == Success &&
                     type == XA_STRING;
  if (data != nullptr) XFree(data);
  return found;
}

// A window that goes away while it is looked at is no error of ours.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

bool XScreenSaverRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool runs = false;
  const auto previous = XSetErrorHandler(IgnoreErrors);
  // Only an atom the server knows already: none at all means xscreensaver never ran there.
  const Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", True);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (version != None &&
      XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && !runs; ++i)
      runs = CarriesVersion(display, children[i], version);
    if (children != nullptr) XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return runs;
}

}  // namespace lv::saver
