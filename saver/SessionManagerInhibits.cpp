/*
 * Keeps a copy of the session manager's InhibitedActions mask and answers Holder from it. The
 * constructor matches the two signals first and then reads the starting value; from there on the
 * signals update the copy, through Set when they carry the value and through Read when they do
 * not. A text in Failure outranks the copy: while it is there, Holder reports an unknown
 * inhibition.
 */
#include "saver/SessionManagerInhibits.h"

#include <cstring>
#include <utility>

namespace lv::saver {
namespace {

constexpr char kName[] = "org.gnome.SessionManager";
constexpr char kPath[] = "/org/gnome/SessionManager";
constexpr char kProperty[] = "InhibitedActions";
constexpr std::uint32_t kInhibitIdle = 8;  // gnome-session's inhibitor flag for idle
// arg0 narrows the match to this one name; without it each name that comes or goes on the bus
// would cause a Read.
constexpr char kOwnerChanged[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.gnome.SessionManager'";

}  // namespace

SessionManagerInhibits::SessionManagerInhibits(sd_bus* bus, std::function<void()> released)
    : Bus(sd_bus_ref(bus)), OnReleased(std::move(released)) {
  // With no bus, Failure stays empty and Actions 0, so Holder reports nothing held.
  if (Bus == nullptr) return;
  sd_bus_slot* changes = nullptr;
  sd_bus_slot* owners = nullptr;
  // Both matches come before Read, so that a change made while the value is being fetched is still
  // signalled.
  int result =
      sd_bus_match_signal(Bus, &changes, kName, kPath, "org.freedesktop.DBus.Properties",
                          "PropertiesChanged", &SessionManagerInhibits::OnPropertiesChanged, this);
  Changes.reset(changes);
  if (result >= 0)
    result = sd_bus_add_match(Bus, &owners, kOwnerChanged, &SessionManagerInhibits::OnOwnerChanged,
                              this);
  OwnerChanges.reset(owners);
  if (result < 0) {
    Failure =
        std::string("cannot follow ") + kName + " on the session bus: " + std::strerror(-result);
    return;
  }
  Read();
}

SessionManagerInhibits::~SessionManagerInhibits() {
  Changes.reset();
  OwnerChanges.reset();
  sd_bus_unref(Bus);
}

Inhibition SessionManagerInhibits::Holder() {
  // An empty Changes means the property's signal could not be matched; the failure then stays,
  // because a value read once would go stale unnoticed.
  if (!Failure.empty() && Changes) Read();
  if (!Failure.empty()) return {Failure, true};
  // Only the idle bit counts: a mask of 12 (8 + 4) is inhibited, a mask of 4 is not.
  if ((Actions & kInhibitIdle) == 0) return {};
  return {std::string("a program (through ") + kName + ")"};
}

// Where nobody owns the name, nothing is inhibited through it.
void SessionManagerInhibits::Read() {
  // Asked before the call, whose failure would count as inhibited. If the manager goes away while
  // idle was inhibited, Set(0) reports the release.
  if (BusNameOwner(Bus, kName).empty()) {
    Failure.clear();
    Set(0);
    return;
  }
  static constexpr BusMethod kGet{kName, kPath, "org.freedesktop.DBus.Properties", "Get"};
  std::string why;
  BusMessagePtr reply = CallBusMethod(Bus, kGet, why, "ss", kName, kProperty);
  std::uint32_t actions = 0;
  if (reply && sd_bus_message_read(reply.get(), "v", "u", &actions) < 0)
    why = std::string(kName) + " gave no " + kProperty;
  if (!why.empty()) {
    // Actions keeps its old value, so if idle was inhibited before the failure, a later read
    // without the flag still counts as a release.
    Failure = "cannot read " + std::string(kName) + "'s " + kProperty + ": " + why;
    return;
  }
  Failure.clear();
  Set(actions);
}

// 8 to 0 runs OnReleased; 12 to 8 and 0 to 8 do not. Actions is stored first, so a callback that
// asks Holder gets the new state. Holder itself can get here through Read, so the callback may run
// inside a question.
void SessionManagerInhibits::Set(std::uint32_t actions) {
  const bool wasInhibited = (Actions & kInhibitIdle) != 0;
  Actions = actions;
  if (wasInhibited && (Actions & kInhibitIdle) == 0 && OnReleased) OnReleased();
}

int SessionManagerInhibits::OnPropertiesChanged(sd_bus_message* message, void* self,
                                                sd_bus_error*) {
  auto* inhibits = static_cast<SessionManagerInhibits*>(self);
  const char* interface = nullptr;
  if (sd_bus_message_read(message, "s", &interface) < 0 || std::strcmp(interface, kName) != 0 ||
      sd_bus_message_enter_container(message, 'a', "{sv}") < 0)
    return 0;
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* property = nullptr;
    std::uint32_t actions = 0;
    if (sd_bus_message_read(message, "s", &property) < 0) return 0;
    if (std::strcmp(property, kProperty) == 0 &&
        sd_bus_message_read(message, "v", "u", &actions) >= 0) {
      inhibits->Failure.clear();
      inhibits->Set(actions);
    } else if (sd_bus_message_skip(message, "v") < 0) {
      return 0;
    }
    if (sd_bus_message_exit_container(message) < 0) return 0;
  }
  // The changed properties must be left completely before the array of invalidated names behind
  // them can be entered.
  if (sd_bus_message_exit_container(message) < 0) return 0;
  // A property named as changed without its value is read again.
  const char* invalidated = nullptr;
  if (sd_bus_message_enter_container(message, 'a', "s") >= 0)
    while (sd_bus_message_read(message, "s", &invalidated) > 0)
      if (std::strcmp(invalidated, kProperty) == 0) inhibits->Read();
  return 0;
}

// The old and new owner in the signal are ignored: Read looks up the current owner, which covers a
// name lost, gained or handed over.
int SessionManagerInhibits::OnOwnerChanged(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<SessionManagerInhibits*>(self)->Read();
  return 0;
}

}  // namespace lv::saver
