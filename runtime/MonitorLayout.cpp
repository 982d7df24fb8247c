#include "runtime/MonitorLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lv::runtime {

namespace {

// value * to / from, to the nearest whole pixel.
int Scale(int value, int to, int from) {
  if (to == from || from <= 0) return value;
  return static_cast<int>(std::floor(static_cast<double>(value) * to / from + 0.5));
}

}  // namespace

TScreenSize FitInside(int width, int height, TScreenSize screen) {
  if (width <= screen.Width && height <= screen.Height) return {width, height};
  const std::int64_t w = width, h = height, sw = screen.Width, sh = screen.Height;
  if (w * sh >= h * sw) {
    return {screen.Width, static_cast<int>(std::max<std::int64_t>(1, (h * sw * 2 + w) / (2 * w)))};
  }
  return {static_cast<int>(std::max<std::int64_t>(1, (w * sh * 2 + h) / (2 * h))), screen.Height};
}

TScreenSize DecodeSize(const std::vector<TMonitor>& monitors) {
  TScreenSize size;
  for (const TMonitor& monitor : monitors) {
    size.Width = std::max(size.Width, monitor.Shows.Width);
    size.Height = std::max(size.Height, monitor.Shows.Height);
  }
  return size;
}

TRect SlidePlace(const TMonitor& monitor, TScreenSize image, bool fit) {
  const TScreenSize screen = monitor.Shows;
  const TScreenSize shown = fit ? FitInside(image.Width, image.Height, screen) : image;
  const TRect& area = monitor.Area;
  return TRect{
      area.Left + Scale(CentredStart(screen.Width, shown.Width), area.Width, screen.Width),
      area.Top + Scale(CentredStart(screen.Height, shown.Height), area.Height, screen.Height),
      std::max(1, Scale(shown.Width, area.Width, screen.Width)),
      std::max(1, Scale(shown.Height, area.Height, screen.Height))};
}

}  // namespace lv::runtime
