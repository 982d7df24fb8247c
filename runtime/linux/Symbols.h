// The functions of the desktop's libraries that the runtime calls itself (SDL loads its own),
// loaded at run time as SDL loads them, so the runtime needs none of these libraries to start.
// One list per library; each library is opened and its functions looked up once, on first
// use, and stay loaded for the life of the program. Every helper calls them through these
// tables.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <alsa/asoundlib.h>

// clang-format off
#define LV_X11_FUNCTIONS(F)                                                                  \
  F(XCloseDisplay) F(XConnectionNumber) F(XCreateGC) F(XDisplayString) F(XFillRectangle)     \
  F(XFlush) F(XFree) F(XFreeGC) F(XGrabKeyboard) F(XGrabPointer) F(XNextEvent)               \
  F(XOpenDisplay) F(XPending) F(XQueryExtension) F(XSelectInput) F(XSendEvent)               \
  F(XSetErrorHandler) F(XSetForeground) F(XSetIOErrorHandler) F(XSetWindowBackground)
// clang-format on
#define LV_XRANDR_FUNCTIONS(F) F(XRRQueryVersion) F(XRRGetMonitors) F(XRRFreeMonitors)
#define LV_XINERAMA_FUNCTIONS(F) F(XineramaIsActive) F(XineramaQueryScreens)
#define LV_XSS_FUNCTIONS(F) \
  F(XScreenSaverQueryExtension) F(XScreenSaverQueryInfo) F(XScreenSaverSelectInput)
#define LV_ALSA_FUNCTIONS(F) F(snd_lib_error_set_handler)

namespace lv::runtime {

// A table of one library's functions: each null where the library or the function is
// missing; Complete true when every function of the list was found.
#define LV_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
#define LV_FUNCTION_TABLE(Table, LIST) \
  struct Table {                       \
    LIST(LV_FUNCTION_POINTER)          \
    bool Complete = true;              \
  };

LV_FUNCTION_TABLE(TX11, LV_X11_FUNCTIONS)
LV_FUNCTION_TABLE(TXrandr, LV_XRANDR_FUNCTIONS)
LV_FUNCTION_TABLE(TXinerama, LV_XINERAMA_FUNCTIONS)
LV_FUNCTION_TABLE(TXss, LV_XSS_FUNCTIONS)
LV_FUNCTION_TABLE(TAlsa, LV_ALSA_FUNCTIONS)

#undef LV_FUNCTION_TABLE
#undef LV_FUNCTION_POINTER

const TX11& X11();            // libX11.so.6
const TXrandr& Xrandr();      // libXrandr.so.2
const TXinerama& Xinerama();  // libXinerama.so.1
const TXss& Xss();            // libXss.so.1 (MIT-SCREEN-SAVER)
const TAlsa& Alsa();          // libasound.so.2

}  // namespace lv::runtime
