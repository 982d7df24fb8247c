/*
 * Fills rectangles of an X window on the server's side, through Xlib functions looked up at run
 * time. The constructor makes a graphics context only when display, window and all functions are
 * there; gc_ then tells every other method whether it may call Xlib.
 */
#include "runtime/XFill.h"

#include <X11/Xlib.h>

#include "runtime/XLibrary.h"

namespace lv::runtime {

namespace {

struct TXlib {
  decltype(XCreateGC)* CreateGC = LoadX<decltype(XCreateGC)>("libX11.so.6", "XCreateGC");
  decltype(XFreeGC)* FreeGC = LoadX<decltype(XFreeGC)>("libX11.so.6", "XFreeGC");
  decltype(XSetForeground)* SetForeground =
      LoadX<decltype(XSetForeground)>("libX11.so.6", "XSetForeground");
  decltype(XFillRectangle)* FillRectangle =
      LoadX<decltype(XFillRectangle)>("libX11.so.6", "XFillRectangle");
  decltype(XSetWindowBackground)* SetWindowBackground =
      LoadX<decltype(XSetWindowBackground)>("libX11.so.6", "XSetWindowBackground");
  decltype(XFlush)* Flush = LoadX<decltype(XFlush)>("libX11.so.6", "XFlush");

  // One missing function rules out them all, so callers need no null checks of their own.
  bool Complete() const {
    return CreateGC && FreeGC && SetForeground && FillRectangle && SetWindowBackground && Flush;
  }
};

const TXlib& Xlib() {
  // Looked up once, at the first call, and shared by all fills.
  static const TXlib xlib;
  return xlib;
}

}  // namespace

TXFill::TXFill(void* display, unsigned long window) : display_(display), window_(window) {
  if (display_ != nullptr && window_ != 0 && Xlib().Complete())
    gc_ = Xlib().CreateGC(static_cast<Display*>(display_), window_, 0, nullptr);
}

TXFill::~TXFill() {
  if (gc_ != nullptr) Xlib().FreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
}

void TXFill::Fill(const TRect& rect, unsigned long pixel, bool whole) {
  // Sizes are checked before the casts to unsigned, where -1 would become a huge width.
  if (gc_ == nullptr || rect.Width <= 0 || rect.Height <= 0) return;
  auto* display = static_cast<Display*>(display_);
  // The server paints newly exposed parts in the window's background, so a whole fill changes that
  // too.
  if (whole) Xlib().SetWindowBackground(display, window_, pixel);
  Xlib().SetForeground(display, static_cast<GC>(gc_), pixel);
  Xlib().FillRectangle(display, window_, static_cast<GC>(gc_), rect.Left, rect.Top,
                       static_cast<unsigned>(rect.Width), static_cast<unsigned>(rect.Height));
}

// Requests gather in Xlib's buffer until something sends them.
void TXFill::Flush() {
  if (gc_ != nullptr) Xlib().Flush(static_cast<Display*>(display_));
}

}  // namespace lv::runtime
