/*
 * Asks RandR for the monitors first and turns to Xinerama only when that gives an empty list, so
 * an absent library, an old server and a reply without monitors all take the same path. Both
 * helpers copy the reply into rectangles and free it before returning.
 */
#include "runtime/linux/XMonitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "runtime/linux/Symbols.h"

namespace lv::runtime {

namespace {

std::vector<TRect> RandrMonitors(Display* display) {
  const TXrandr& randr = Xrandr();
  // Version 1.4 is turned away by its minor number, while 1.5 and 2.0 pass.
  int major = 0, minor = 0;
  // A server without RandR 1.5 would answer the monitors' request with an error.
  if (!randr.Complete || !randr.XRRQueryVersion(display, &major, &minor) || major < 1 ||
      (major == 1 && minor < 5))
    return {};
  int count = 0;
  // True asks for the active monitors only.
  XRRMonitorInfo* monitors =
      randr.XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  std::vector<TRect> rects;
  for (int i = 0; monitors != nullptr && i < count; ++i)
    rects.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  if (monitors != nullptr) randr.XRRFreeMonitors(monitors);
  return rects;
}

std::vector<TRect> XineramaHeads(Display* display) {
  const TXinerama& xinerama = Xinerama();
  // The heads are released with libX11's XFree, so that is checked before they are requested.
  if (!xinerama.Complete || X11().XFree == nullptr || !xinerama.XineramaIsActive(display))
    return {};
  int count = 0;
  XineramaScreenInfo* heads = xinerama.XineramaQueryScreens(display, &count);
  std::vector<TRect> rects;
  for (int i = 0; heads != nullptr && i < count; ++i)
    rects.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
  if (heads != nullptr) X11().XFree(heads);
  return rects;
}

}  // namespace

std::vector<TRect> XMonitors(void* display) {
  auto* x = static_cast<Display*>(display);
  if (x == nullptr) return {};
  std::vector<TRect> monitors = RandrMonitors(x);
  return monitors.empty() ? XineramaHeads(x) : monitors;
}

}  // namespace lv::runtime
