// Programs that play a video ask the session, through org.freedesktop.ScreenSaver's Inhibit,
// not to start a screen saver; each Inhibit gives a cookie that holds until UnInhibit or until
// its caller leaves the bus. The watcher keeps count of those cookies whoever answers them:
// - where a desktop's daemon owns the name (kwin or ksmserver, xfce4-power-manager, mate,
//   cinnamon), a second connection of the watcher is a monitor of the bus (BecomeMonitor, which
//   the bus grants to its own user) that sees the Inhibit and UnInhibit calls and the owner's
//   replies, so the cookies are those the owner gave;
// - where nobody owns the name and the session has no desktop daemon (a bare X11 window
//   manager), the watcher owns it and answers the calls itself. It gives the name up to a
//   desktop's own daemon that asks to replace it, follows that one, and takes the name again
//   once it has gone.
// A monitor that cannot be had is a failed question: inhibited, until it can be had.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "saver/BusCall.h"
#include "saver/IdleSource.h"

namespace lv::saver {

class ScreenSaverInhibits {
 public:
  // Follows the cookies on services' session bus (none: nothing to follow); released() runs
  // on the loop when the last cookie ends.
  ScreenSaverInhibits(const SessionServices& services, std::function<void()> released);
  ~ScreenSaverInhibits();
  ScreenSaverInhibits(const ScreenSaverInhibits&) = delete;
  ScreenSaverInhibits& operator=(const ScreenSaverInhibits&) = delete;

  // Takes the name where nobody owns it, and answers Inhibit and UnInhibit; why not, where
  // the bus refused.
  std::string Serve();
  // Who holds a cookie; Unknown where the owner's cookies cannot be followed.
  Inhibition Holder();

 private:
  using Key = std::pair<std::string, std::uint64_t>;  // a caller's unique name, and a number
  std::string TakeName();
  void Follow(const std::string& owner);
  void Add(const std::string& caller, std::uint32_t cookie, const std::string& application);
  void Remove(const std::string& caller, std::uint32_t cookie);
  void CallerLeft(const std::string& caller);
  void Released(std::size_t before);
  void Watched(sd_bus_message* message);

  static int OnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnUnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnCallerLeft(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);
  static int OnWatched(sd_bus_message* message, void* self, sd_bus_error* error);

  sd_event* Loop = nullptr;
  sd_bus* Bus = nullptr;
  std::function<void()> OnReleased;
  std::string Unique;          // the watcher's own unique name
  std::string Owner;           // the name's owner, when it is not the watcher
  sd_bus* Monitor = nullptr;   // the monitor of Owner's replies; null where none is needed
  std::string MonitorFailure;  // why the monitor Owner needs could not be had
  std::string Broken;          // why nothing can be followed at all
  bool Owned = false;
  bool Serving = false;
  std::uint32_t NextCookie = 1;
  std::map<Key, std::string> Cookies;  // (caller, cookie): the application it named
  std::map<Key, std::string> Asked;    // (caller, call's serial): an Inhibit not yet answered
  BusSlotPtr Objects[2];
  BusSlotPtr CallersLeaving;
  BusSlotPtr OwnerChanges;
};

}  // namespace lv::saver
