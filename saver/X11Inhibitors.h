// Programs that play a video ask the session, through org.freedesktop.ScreenSaver's Inhibit,
// not to start a screen saver. Desktops that own that name on the session bus keep those
// inhibitions themselves; on an X11 session where nobody owns it (a bare window manager) the
// watcher owns it, so that those calls reach it: each Inhibit gives a cookie that holds until
// UnInhibit or until its caller leaves the bus. The name is given up to a desktop's own daemon
// that asks to replace it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "saver/BusCall.h"

namespace lv::saver {

class X11Inhibitors {
 public:
  // Takes the name on bus (null: none) where nobody owns it.
  explicit X11Inhibitors(sd_bus* bus);
  ~X11Inhibitors();
  X11Inhibitors(const X11Inhibitors&) = delete;
  X11Inhibitors& operator=(const X11Inhibitors&) = delete;

  // True while a caller holds an inhibition.
  bool Any() const { return !Cookies.empty(); }

 private:
  static int OnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnUnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);

  sd_bus* Bus = nullptr;
  bool Owned = false;
  std::map<std::uint32_t, std::string> Cookies;  // cookie: its caller's unique name
  std::uint32_t NextCookie = 1;
  BusSlotPtr Objects[2];
  BusSlotPtr CallersLeaving;
};

}  // namespace lv::saver
