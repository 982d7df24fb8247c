/*
 * Lists the monitors' rectangles on the X screen, asking RandR first and Xinerama when RandR
 * yields none. Both helpers load their functions at run time and return an empty list wherever a
 * library, function or extension is missing.
 */
#include "runtime/XMonitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include "runtime/XLibrary.h"

namespace lv::runtime {

namespace {

// The version test lets 1.5 and 2.0 through and stops 1.4. The query must succeed first, as it
// fills in major and minor.
std::vector<TRect> RandrMonitors(Display* display) {
  const auto query = LoadX<decltype(XRRQueryVersion)>("libXrandr.so.2", "XRRQueryVersion");
  const auto get = LoadX<decltype(XRRGetMonitors)>("libXrandr.so.2", "XRRGetMonitors");
  const auto release = LoadX<decltype(XRRFreeMonitors)>("libXrandr.so.2", "XRRFreeMonitors");
  int major = 0, minor = 0;
  // A server without RandR 1.5 would answer the monitors' request with an error.
  if (query == nullptr || get == nullptr || release == nullptr || !query(display, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5))
    return {};
  int count = 0;
  // True asks for active monitors only. The array is Xlib's and goes back through XRRFreeMonitors
  // once copied.
  XRRMonitorInfo* monitors = get(display, DefaultRootWindow(display), True, &count);
  std::vector<TRect> rects;
  for (int i = 0; monitors != nullptr && i < count; ++i)
    rects.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  if (monitors != nullptr) release(monitors);
  return rects;
}

std::vector<TRect> XineramaHeads(Display* display) {
  const auto active = LoadX<decltype(XineramaIsActive)>("libXinerama.so.1", "XineramaIsActive");
  const auto query =
      LoadX<decltype(XineramaQueryScreens)>("libXinerama.so.1", "XineramaQueryScreens");
  const auto release = LoadX<decltype(XFree)>("libX11.so.6", "XFree");
  // The server is asked last, after all three functions are known to be there.
  if (active == nullptr || query == nullptr || release == nullptr || !active(display)) return {};
  int count = 0;
  XineramaScreenInfo* heads = query(display, &count);
  std::vector<TRect> rects;
  for (int i = 0; heads != nullptr && i < count; ++i)
    rects.push_back({heads[i].x_org, heads[i].y_org, heads[i].width, heads[i].height});
  // The heads come as one block from Xlib, which XFree releases.
  if (heads != nullptr) release(heads);
  return rects;
}

}  // namespace

// An empty result means that the layout is unknown, not that there is no screen.
std::vector<TRect> XMonitors(void* display) {
  auto* x = static_cast<Display*>(display);
  if (x == nullptr) return {};
  std::vector<TRect> monitors = RandrMonitors(x);
  return monitors.empty() ? XineramaHeads(x) : monitors;
}

}  // namespace lv::runtime
