// What a locker and a blanker find on the X server, for the end-to-end tests of the show beside
// the desktop's own screen saver: "saver" prints the state of the server's screen saver
// (MIT-SCREEN-SAVER: "on", "off", "disabled" or "cycle"); "keyboard" tries to take the keyboard
// as a locker does and prints "free" (taken and let go at once) or "held" (another client holds
// it).
// Usage: x_session_probe saver|keyboard (DISPLAY names the server); exit 1 where it cannot ask.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstring>

namespace {

const char* SaverState(Display* display) {
  int events = 0, errors = 0;
  XScreenSaverInfo info{};
  if (!XScreenSaverQueryExtension(display, &events, &errors) ||
      XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info) == 0)
    return nullptr;
  switch (info.state) {
    case ScreenSaverOn:
      return "on";
    case ScreenSaverOff:
      return "off";
    case ScreenSaverDisabled:
      return "disabled";
    default:
      return "cycle";
  }
}

const char* Keyboard(Display* display) {
  switch (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                        CurrentTime)) {
    case GrabSuccess:
      XUngrabKeyboard(display, CurrentTime);
      return "free";
    case AlreadyGrabbed:
    case GrabFrozen:
      return "held";
    default:
      return nullptr;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool saver = argc == 2 && std::strcmp(argv[1], "saver") == 0;
  if (argc != 2 || (!saver && std::strcmp(argv[1], "keyboard") != 0)) {
    std::fprintf(stderr, "usage: x_session_probe saver|keyboard\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const char* answer = saver ? SaverState(display) : Keyboard(display);
  XCloseDisplay(display);
  if (answer == nullptr) return 1;
  std::printf("%s\n", answer);
  return 0;
}
