/*
 * Merges the lock and blank signals of two buses into one on/off callback. Each handler records
 * its state under a cause in On, and Set calls Changed only when the answer to "is any cause on"
 * flips. The session bus matches use the connection handed in; logind is reached over a system bus
 * connection that this object opens, attaches to the loop and closes itself. The handlers get a
 * bare pointer to this object, so the slots must not outlive it.
 */
#include "saver/SessionLock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "saver/SaverLog.h"

namespace lv::saver {
namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kSessionInterface[] = "org.freedesktop.login1.Session";
constexpr BusMethod kGetSession{kLogind, "/org/freedesktop/login1",
                                "org.freedesktop.login1.Manager", "GetSession"};

// The boolean argument of an ActiveChanged signal; false when it has none.
bool ActiveArgument(sd_bus_message* message) {
  // sd-bus stores a "b" as an int, so a C++ bool here would be written past its end.
  int active = 0;
  return sd_bus_message_read(message, "b", &active) >= 0 && active != 0;
}

// This session's id: XDG_SESSION_ID, else the session logind counts the user's own ("auto":
// the caller's, or the user's graphical one for a program started outside it).
std::string SessionId(sd_bus* system) {
  // An empty XDG_SESSION_ID counts as unset.
  if (const char* id = std::getenv("XDG_SESSION_ID"); id != nullptr && *id != '\0') return id;
  char* id = nullptr;
  if (sd_bus_get_property_string(system, kLogind, "/org/freedesktop/login1/session/auto",
                                 kSessionInterface, "Id", nullptr, &id) < 0) {
    return {};
  }
  // sd-bus allocated the string, so it is copied and then freed with free().
  std::string result = id;
  std::free(id);
  return result;
}

// Follows a signal into slot; a failure is said, since the show could then run over the lock
// the signal announces.
void MatchSignal(sd_bus* bus, BusSlotPtr& slot, const char* sender, const char* path,
                 const char* interface, const char* member, sd_bus_message_handler_t handler,
                 void* self) {
  sd_bus_slot* made = nullptr;
  const int result =
      sd_bus_match_signal(bus, &made, sender, path, interface, member, handler, self);
  // On failure made is still null, so the slot ends up empty.
  slot.reset(made);
  if (result < 0) {
    Say(std::string("cannot follow ") + interface + "." + member + ": " + std::strerror(-result) +
        "; a show may stay up when the session locks");
  }
}

}  // namespace

SessionLock::SessionLock(const SessionServices& services, std::function<void(bool)> changed)
    : Changed(std::move(changed)) {
  // The null sender and path leave both out of the match: the signal counts whichever name and
  // object send it.
  if (services.SessionBus != nullptr) {
    MatchSignal(services.SessionBus, Slots[0], nullptr, nullptr, "org.gnome.ScreenSaver",
                "ActiveChanged", &SessionLock::OnGnomeActive, this);
    MatchSignal(services.SessionBus, Slots[1], nullptr, nullptr, "org.freedesktop.ScreenSaver",
                "ActiveChanged", &SessionLock::OnFreedesktopActive, this);
  }
  FollowLogind(services.Loop);
}

SessionLock::~SessionLock() {
  // Slots 2 to 4 are matches on System, so they go before it is closed. System may be null here,
  // which sd_bus_flush_close_unref accepts.
  for (auto& slot : Slots) slot.reset();
  sd_bus_flush_close_unref(System);
}

void SessionLock::FollowLogind(sd_event* loop) {
  if (sd_bus_open_system(&System) < 0) {
    System = nullptr;
    return;
  }
  const std::string id = SessionId(System);
  std::string why;
  // The path read below points into this reply, which therefore has to live until the last match
  // and the property read are done.
  BusMessagePtr reply =
      id.empty() ? nullptr : CallBusMethod(System, kGetSession, why, "s", id.c_str());
  const char* path = nullptr;
  // Without a session path or a place on the loop, logind is given up as a whole:
  // sd_bus_flush_close_unref returns null, which leaves System null, and the two session bus
  // causes work on alone.
  if (!reply || sd_bus_message_read(reply.get(), "o", &path) < 0 ||
      sd_bus_attach_event(System, loop, 0) < 0) {
    System = sd_bus_flush_close_unref(System);
    return;
  }
  MatchSignal(System, Slots[2], kLogind, path, kSessionInterface, "Lock", &SessionLock::OnLock,
              this);
  MatchSignal(System, Slots[3], kLogind, path, kSessionInterface, "Unlock", &SessionLock::OnUnlock,
              this);
  MatchSignal(System, Slots[4], kLogind, path, "org.freedesktop.DBus.Properties",
              "PropertiesChanged", &SessionLock::OnLogindProperties, this);
  // Read after the matches are in place, so a lock that falls in between still arrives as a
  // signal. A session that is already locked calls Changed(true) from here, that is, before the
  // constructor has returned.
  int locked = 0;
  if (sd_bus_get_property_trivial(System, kLogind, path, kSessionInterface, "LockedHint", nullptr,
                                  'b', &locked) >= 0) {
    Set(kLogindLock, locked != 0);
  }
}

// Causes overlap without repeated calls: logind's lock on gives Changed(true), GNOME's shield on
// and off again gives nothing, and logind's lock off gives Changed(false).
void SessionLock::Set(Cause cause, bool on) {
  const bool before = std::find(std::begin(On), std::end(On), true) != std::end(On);
  On[cause] = on;
  const bool after = std::find(std::begin(On), std::end(On), true) != std::end(On);
  if (before != after) Changed(after);
}

// Lock, Unlock and LockedHint write the same cause, so the latest to arrive decides, and a
// LockedHint that only confirms a Lock changes nothing.
int SessionLock::OnLock(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<SessionLock*>(self)->Set(kLogindLock, true);
  return 0;
}

int SessionLock::OnUnlock(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<SessionLock*>(self)->Set(kLogindLock, false);
  return 0;
}

// PropertiesChanged(s interface, a{sv} changed, as invalidated): LockedHint among the changed.
int SessionLock::OnLogindProperties(sd_bus_message* message, void* self, sd_bus_error*) {
  const char* interface = nullptr;
  if (sd_bus_message_read(message, "s", &interface) < 0 ||
      std::strcmp(interface, kSessionInterface) != 0 ||
      sd_bus_message_enter_container(message, 'a', "{sv}") < 0) {
    return 0;
  }
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* name = nullptr;
    int locked = 0;
    if (sd_bus_message_read(message, "s", &name) < 0) return 0;
    // Every value has to be consumed, read or skipped, since sd-bus refuses to leave a container
    // that still has content. A LockedHint that is no boolean is skipped like any other property.
    if (std::strcmp(name, "LockedHint") == 0 &&
        sd_bus_message_read(message, "v", "b", &locked) >= 0) {
      static_cast<SessionLock*>(self)->Set(kLogindLock, locked != 0);
    } else if (sd_bus_message_skip(message, "v") < 0) {
      return 0;
    }
    sd_bus_message_exit_container(message);
  }
  return 0;
}

int SessionLock::OnGnomeActive(sd_bus_message* message, void* self, sd_bus_error*) {
  static_cast<SessionLock*>(self)->Set(kGnomeShield, ActiveArgument(message));
  return 0;
}

int SessionLock::OnFreedesktopActive(sd_bus_message* message, void* self, sd_bus_error*) {
  static_cast<SessionLock*>(self)->Set(kFreedesktopShield, ActiveArgument(message));
  return 0;
}

}  // namespace lv::saver
