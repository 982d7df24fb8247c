// The session's own lock and blank, which the watcher gives way to: logind's LockedHint and its
// Lock and Unlock signals for this session (system bus), and the ActiveChanged signals of
// org.gnome.ScreenSaver and org.freedesktop.ScreenSaver (session bus), which the desktop's
// shield sends when it locks or blanks the screen. The watcher follows them and never
// inhibits them.
#pragma once

#include <functional>

#include "saver/BusCall.h"
#include "saver/IdleSource.h"

namespace lv::saver {

class SessionLock {
 public:
  // changed(true) when the session locks or blanks, changed(false) once it is neither.
  // Whatever the session does not offer (no logind, no session bus) is left out.
  SessionLock(const SessionServices& services, std::function<void(bool)> changed);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

 private:
  enum Cause { kLogindLock, kGnomeShield, kFreedesktopShield, kCauses };
  void Set(Cause cause, bool on);
  void FollowLogind(sd_event* loop);

  static int OnLock(sd_bus_message* message, void* self, sd_bus_error*);
  static int OnUnlock(sd_bus_message* message, void* self, sd_bus_error*);
  static int OnLogindProperties(sd_bus_message* message, void* self, sd_bus_error*);
  static int OnGnomeActive(sd_bus_message* message, void* self, sd_bus_error*);
  static int OnFreedesktopActive(sd_bus_message* message, void* self, sd_bus_error*);

  std::function<void(bool)> Changed;
  bool On[kCauses] = {};
  sd_bus* System = nullptr;
  BusSlotPtr Slots[5];
};

}  // namespace lv::saver
