/*
 * Paints rectangles through one graphics context created up front; when there is none, filling and
 * flushing do nothing.
 */
#include "runtime/linux/XFill.h"

#include <X11/Xlib.h>

#include "runtime/linux/Symbols.h"

namespace lv::runtime {

TXFill::TXFill(void* display, unsigned long window) : display_(display), window_(window) {
  if (display_ != nullptr && window_ != 0 && X11().Complete)
    gc_ = X11().XCreateGC(static_cast<Display*>(display_), window_, 0, nullptr);
}

TXFill::~TXFill() {
  if (gc_ != nullptr) X11().XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
}

void TXFill::Fill(const TRect& rect, unsigned long pixel) {
  // Xlib takes sizes as unsigned, so a negative width would wrap to a huge one in the casts below.
  if (gc_ == nullptr || rect.Width <= 0 || rect.Height <= 0) return;
  auto* display = static_cast<Display*>(display_);
  // Changing the background repaints nothing by itself; it only sets what later exposures show, so
  // the fill is still needed.
  X11().XSetWindowBackground(display, window_, pixel);
  X11().XSetForeground(display, static_cast<GC>(gc_), pixel);
  X11().XFillRectangle(display, window_, static_cast<GC>(gc_), rect.Left, rect.Top,
                       static_cast<unsigned>(rect.Width), static_cast<unsigned>(rect.Height));
}

void TXFill::Flush() {
  if (gc_ != nullptr) X11().XFlush(static_cast<Display*>(display_));
}

}  // namespace lv::runtime
