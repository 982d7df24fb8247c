#include "runtime/XErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <unistd.h>

namespace lv::runtime {

namespace {

int OnXError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  _exit(0);
}

int OnXConnectionLost(Display*) {
  _exit(0);
}

}  // namespace

void QuietXErrors() {
  // The library stays loaded for the life of the program, as SDL's own load of it does.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
  if (x11 == nullptr) return;
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) set(OnXError);
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler")))
    set(OnXConnectionLost);
}

}  // namespace lv::runtime
