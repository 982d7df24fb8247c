/*
 * Wraps one Xlib connection, held from constructor to destructor, to query the default screen,
 * read single root pixels, warp the pointer and map windows. Only the destructor checks for a
 * failed connection, so callers must test Connected() before anything else.
 */
#include "tests/support/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lv::testing {

namespace {
Display* Of(void* display) {
  return static_cast<Display*>(display);
}
}  // namespace

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {}

XScreen::~XScreen() {
  if (display_ != nullptr) XCloseDisplay(Of(display_));
}

int XScreen::Width() const {
  return DisplayWidth(Of(display_), DefaultScreen(Of(display_)));
}
int XScreen::Height() const {
  return DisplayHeight(Of(display_), DefaultScreen(Of(display_)));
}

int XScreen::Depth() const {
  return DefaultDepth(Of(display_), DefaultScreen(Of(display_)));
}

fixtures::Rgb XScreen::Pixel(int x, int y) const {
  // The point must lie on the screen; the server answers one outside it with a BadMatch error.
  XImage* image =
      XGetImage(Of(display_), DefaultRootWindow(Of(display_)), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  // The screen's colour map turns the pixel value into its colour at any depth and visual.
  XColor colour{};
  colour.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  XQueryColor(Of(display_), DefaultColormap(Of(display_), DefaultScreen(Of(display_))), &colour);
  // XColor channels have 16 bits, so the high byte is kept: 0xDCDC becomes 0xDC, 220.
  return fixtures::Rgb{static_cast<std::uint8_t>(colour.red >> 8),
                       static_cast<std::uint8_t>(colour.green >> 8),
                       static_cast<std::uint8_t>(colour.blue >> 8)};
}

void XScreen::MovePointer(int x, int y) const {
  XWarpPointer(Of(display_), None, DefaultRootWindow(Of(display_)), 0, 0, 0, 0, x, y);
  // Waits until the server has handled the warp, which could otherwise still sit in Xlib's output
  // buffer on return.
  XSync(Of(display_), False);
}

unsigned long XScreen::MakeWindow(int x, int y, int width, int height) const {
  Display* display = Of(display_);
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(display, window);
  // Ensures the server has processed the requests before the id is handed out.
  XSync(display, False);
  return window;
}

}  // namespace lv::testing
