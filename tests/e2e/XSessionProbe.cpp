// What a locker and a blanker find on the X server, for the end-to-end tests of the show beside
// the desktop's own screen saver: "saver" prints the state of the server's screen saver
// (MIT-SCREEN-SAVER: "on", "off", "disabled" or "cycle"); "idle" the milliseconds since the
// server last saw input (or had its saver reset), as blankers read it; "keyboard" tries to take
// the keyboard as a locker does and prints "free" (taken and let go at once) or "held" (another
// client holds it).
// Usage: x_session_probe saver|idle|keyboard (DISPLAY names the server); exit 1 where it cannot
// ask.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <string>

namespace {

bool QuerySaver(Display* display, XScreenSaverInfo& info) {
  int events = 0, errors = 0;
  return XScreenSaverQueryExtension(display, &events, &errors) &&
         XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info) != 0;
}

std::string SaverState(Display* display) {
  XScreenSaverInfo info{};
  if (!QuerySaver(display, info)) return {};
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

std::string IdleTime(Display* display) {
  XScreenSaverInfo info{};
  return QuerySaver(display, info) ? std::to_string(info.idle) : std::string();
}

std::string Keyboard(Display* display) {
  switch (XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                        CurrentTime)) {
    case GrabSuccess:
      XUngrabKeyboard(display, CurrentTime);
      return "free";
    case AlreadyGrabbed:
    case GrabFrozen:
      return "held";
    default:
      return {};
  }
}

}  // namespace

int main(int argc, char** argv) {
  using Question = std::string (*)(Display*);
  const std::string asked = argc == 2 ? argv[1] : "";
  const Question question = asked == "saver"      ? SaverState
                            : asked == "idle"     ? IdleTime
                            : asked == "keyboard" ? Keyboard
                                                  : nullptr;
  if (question == nullptr) {
    std::fprintf(stderr, "usage: x_session_probe saver|idle|keyboard\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const std::string answer = question(display);
  XCloseDisplay(display);
  if (answer.empty()) return 1;
  std::printf("%s\n", answer.c_str());
  return 0;
}
