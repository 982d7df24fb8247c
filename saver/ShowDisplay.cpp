/*
 * Probes the X server of $DISPLAY and puts what it finds into words, an empty string meaning
 * nothing to report. A connection lasts no longer than the call that opened it, so an answer holds
 * for that moment only.
 */
#include "saver/ShowDisplay.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace lv::saver {
namespace {

// $DISPLAY's connection, closed when it goes; null when there is none.
struct DisplayConnection {
  DisplayConnection() : Xd(XOpenDisplay(nullptr)) {}
  ~DisplayConnection() {
    if (Xd != nullptr) XCloseDisplay(Xd);
  }
  // A copy would close the same Display twice.
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;
  Display* Xd;
};

}  // namespace

std::string ShowDisplayProblem() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0')
    return "The show has no X display to open its window on (DISPLAY is not set; a Wayland "
           "session needs its Xwayland)";
  // The temporary connection is closed at the end of this condition, before the message is built.
  if (DisplayConnection().Xd == nullptr)
    return std::string("The show cannot open its window: the X display ") + name +
           " takes no connection";
  return {};
}

std::string ServerSaverOff() {
  const DisplayConnection connection;
  if (connection.Xd == nullptr) return {};
  int timeout = 0, interval = 0, blanking = 0, exposures = 0;
  XGetScreenSaver(connection.Xd, &timeout, &interval, &blanking, &exposures);
  // A timeout of 0 is how X reports a disabled saver; the other three values are fetched only
  // because the call requires them.
  if (timeout != 0) return {};
  return "The X server's screen saver is off (xset s off): no show starts until it is on again "
         "(xset s on)";
}

}  // namespace lv::saver
