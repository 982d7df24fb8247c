// The idle inhibitions of the session manager of GNOME (and of the desktops that keep its
// interface: Cinnamon, MATE): org.gnome.SessionManager's InhibitedActions property, whose idle
// flag (8) is set while any program holds an inhibitor of idle, and its PropertiesChanged
// signal, which gnome-session sends at each change. The watcher reads the property when it
// starts and whenever the name changes hands, and follows the signal, so it knows the moment
// the last inhibitor ends. A property that cannot be read counts as inhibited, and is read
// again at the next question.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "saver/BusCall.h"
#include "saver/IdleSource.h"

namespace lv::saver {

class SessionManagerInhibits {
 public:
  // released() runs on the loop when idle stops being inhibited.
  SessionManagerInhibits(sd_bus* bus, std::function<void()> released);
  ~SessionManagerInhibits();
  SessionManagerInhibits(const SessionManagerInhibits&) = delete;
  SessionManagerInhibits& operator=(const SessionManagerInhibits&) = delete;

  // Whether the session manager says idle is inhibited; Unknown where it could not be read.
  Inhibition Holder();

 private:
  void Read();
  void Set(std::uint32_t actions);

  static int OnPropertiesChanged(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);

  sd_bus* Bus = nullptr;
  std::function<void()> OnReleased;
  std::uint32_t Actions = 0;
  std::string Failure;  // why the property could not be read; empty once it was
  BusSlotPtr Changes;
  BusSlotPtr OwnerChanges;
};

}  // namespace lv::saver
