/*
 * Places slides using two measures per monitor: Shows, the screen it stands for, and Area, its
 * rectangle in the window. SlidePlace fits and centres in Shows, then scales the result into Area.
 * Uncovered cuts the painted rectangles out of an area with the help of Intersection, leaving what
 * the slide's colour has to fill.
 */
#include "runtime/MonitorLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace lv::runtime {

namespace {

// value * to / from, to the nearest whole pixel.
int Scale(int value, int to, int from) {
  if (to == from || from <= 0) return value;
  // Floor, not a plain cast, because a photo larger than the screen starts at a negative position:
  // -2.5 becomes -2 and -2.6 becomes -3.
  return static_cast<int>(std::floor(static_cast<double>(value) * to / from + 0.5));
}

}  // namespace

TScreenSize FitInside(int width, int height, TScreenSize screen) {
  if (width <= screen.Width && height <= screen.Height) return {width, height};
  const std::int64_t w = width, h = height, sw = screen.Width, sh = screen.Height;
  // Cross-multiplied in 64 bits to compare proportions without rounding. For 4000 x 3000 on 1920 x
  // 1080, 4320000 is below 5760000, so the height limits and the result is 1440 x 1080. The floor
  // of 1 keeps very thin photos from vanishing.
  if (w * sh >= h * sw) {
    return {screen.Width, static_cast<int>(std::max<std::int64_t>(1, (h * sw * 2 + w) / (2 * w)))};
  }
  return {static_cast<int>(std::max<std::int64_t>(1, (w * sh * 2 + h) / (2 * h))), screen.Height};
}

TScreenSize DecodeSize(const std::vector<TMonitor>& monitors) {
  TScreenSize size;
  for (const TMonitor& monitor : monitors) {
    // Width and height are maximised separately, so 1920 x 1080 beside 1080 x 1920 gives 1920 x
    // 1920, a size neither monitor has.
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

TRect Intersection(const TRect& rect, const TRect& clip) {
  const int left = std::max(rect.Left, clip.Left), top = std::max(rect.Top, clip.Top);
  const int right = std::min(rect.Left + rect.Width, clip.Left + clip.Width);
  const int bottom = std::min(rect.Top + rect.Height, clip.Top + clip.Height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::vector<TRect> Uncovered(const TRect& area, const std::vector<TRect>& covered) {
  std::vector<TRect> free;
  if (area.Width > 0 && area.Height > 0) free.push_back(area);
  // Each hole is cut from what earlier holes left, so overlapping holes do no harm.
  for (const TRect& hole : covered) {
    std::vector<TRect> left;
    for (const TRect& r : free) {
      const TRect cut = Intersection(hole, r);
      if (cut.Width == 0 || cut.Height == 0) {
        left.push_back(r);
        continue;
      }
      // The bands above and below the cut, and its sides between them.
      const int right = r.Left + r.Width, bottom = r.Top + r.Height;
      const int cutRight = cut.Left + cut.Width, cutBottom = cut.Top + cut.Height;
      // A 2 x 2 hole at (4, 4) in a 10 x 10 area leaves two 10 x 4 bands and two 4 x 2 sides: 96
      // pixels, none shared. Pieces without width or height are dropped.
      for (const TRect& piece : {TRect{r.Left, r.Top, r.Width, cut.Top - r.Top},
                                 TRect{r.Left, cutBottom, r.Width, bottom - cutBottom},
                                 TRect{r.Left, cut.Top, cut.Left - r.Left, cut.Height},
                                 TRect{cutRight, cut.Top, right - cutRight, cut.Height}}) {
        if (piece.Width > 0 && piece.Height > 0) left.push_back(piece);
      }
    }
    free = std::move(left);
  }
  return free;
}

}  // namespace lv::runtime
