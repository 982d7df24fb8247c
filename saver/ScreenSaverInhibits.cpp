/*
 * Keeps track of the programs that hold off the screen saver through org.freedesktop.ScreenSaver.
 * Where nobody owns that name and Serve was called, it takes the name and answers the calls
 * itself; where another program owns it, a second bus connection monitors the calls and that
 * owner's replies. Both ways end in Cookies, which Holder reads and whose emptying calls
 * OnReleased. Follow switches between the two whenever the name's owner changes, and the callbacks
 * run as the bus connections are dispatched.
 */
#include "saver/ScreenSaverInhibits.h"

#include <systemd/sd-event.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace lv::saver {
namespace {

constexpr char kName[] = "org.freedesktop.ScreenSaver";
// Callers use either path.
constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
// The bus daemon's notice that a connection has left (its unique name lost its owner).
constexpr char kCallerLeft[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg2=''";
// Limited by arg0 to this one name, whoever gains or loses it; kCallerLeft instead covers every
// name that is left without an owner.
constexpr char kOwnerChanged[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.ScreenSaver'";
// Inhibit calls not yet answered, kept apart from the callers' own count: a caller that never
// hears back cannot grow them without bound.
constexpr std::size_t kMostAsked = 64;

// A name another program chose, fit for a message: control characters shown as '?'.
std::string Printable(const char* text) {
  // The cast matters where char is signed: bytes of UTF-8 text would be negative and turn into
  // '?'. A null pointer gives an empty name.
  std::string printable = text != nullptr ? text : "";
  for (char& c : printable)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return printable;
}

}  // namespace

// Nothing is thrown when the setup fails: the reason goes into Broken, which Holder reports and
// which keeps TakeName from doing anything. Without a session bus Broken stays empty, and Holder
// simply finds no inhibition.
ScreenSaverInhibits::ScreenSaverInhibits(const SessionServices& services,
                                         std::function<void()> released)
    : Loop(services.Loop), Bus(sd_bus_ref(services.SessionBus)), OnReleased(std::move(released)) {
  const char* unique = nullptr;
  if (Bus == nullptr) return;
  if (sd_bus_get_unique_name(Bus, &unique) < 0) {
    Broken = "cannot tell the watcher's own name on the session bus";
    return;
  }
  Unique = unique;
  sd_bus_slot* leaving = nullptr;
  sd_bus_slot* owners = nullptr;
  // Both matches are in place before the present owner is asked for, so a change that happens in
  // between still arrives as a signal.
  if (sd_bus_add_match(Bus, &leaving, kCallerLeft, &ScreenSaverInhibits::OnCallerLeft, this) < 0 ||
      sd_bus_add_match(Bus, &owners, kOwnerChanged, &ScreenSaverInhibits::OnOwnerChanged, this) <
          0) {
    // leaving is null when the first match failed, and holds a slot to give back when only the
    // second did.
    sd_bus_slot_unref(leaving);
    Broken = "cannot follow org.freedesktop.ScreenSaver's owner on the session bus";
    return;
  }
  CallersLeaving.reset(leaving);
  OwnerChanges.reset(owners);
  Follow(BusNameOwner(Bus, kName));
}

ScreenSaverInhibits::~ScreenSaverInhibits() {
  if (Owned) sd_bus_release_name(Bus, kName);
  sd_bus_close_unref(Monitor);
  // The slots' callbacks were given this object, so none may stay registered once it is gone.
  for (auto& object : Objects) object.reset();
  CallersLeaving.reset();
  OwnerChanges.reset();
  sd_bus_unref(Bus);
}

// Serving outlasts this call: if another program owns the name now, Follow tries to take it when
// that owner leaves. An empty answer therefore does not mean that the name was taken.
std::string ScreenSaverInhibits::Serve() {
  Serving = true;
  return TakeName();
}

// Where nobody owns the name. A program that took it first is followed through the owner's
// change like any other; why the name could not be taken otherwise.
std::string ScreenSaverInhibits::TakeName() {
  if (Bus == nullptr || !Broken.empty() || Owned || !Owner.empty()) return {};
  // Static because sd-bus keeps using the table after it is registered.
  static const sd_bus_vtable kMethods[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Inhibit", "ss", "u", &ScreenSaverInhibits::OnInhibit,
                    SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("UnInhibit", "u", "", &ScreenSaverInhibits::OnUnInhibit,
                    SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};
  // The objects are registered before the name is requested, so a call that comes as soon as the
  // name is ours finds its methods. They stay registered when the name is lost, and a later
  // attempt adds only those still lacking.
  for (std::size_t i = 0; i < std::size(kPaths); ++i) {
    sd_bus_slot* slot = nullptr;
    if (Objects[i]) continue;
    if (const int result = sd_bus_add_object_vtable(Bus, &slot, kPaths[i], kName, kMethods, this);
        result < 0)
      return std::string("cannot answer ") + kName + ": " + std::strerror(-result);
    Objects[i].reset(slot);
  }
  // Allows a desktop's own daemon to take the name over later. Owned is not set here: the
  // owner-changed signal reaches Follow, which compares the new owner with Unique. -EEXIST means
  // another program was faster.
  const int result = sd_bus_request_name(Bus, kName, SD_BUS_NAME_ALLOW_REPLACEMENT);
  if (result < 0 && result != -EEXIST)
    return std::string("cannot take ") + kName + ": " + std::strerror(-result);
  return {};
}

// Failures are reported ahead of Cookies, which may be incomplete while nothing can be followed.
// When several inhibitions are held, only the first entry is named.
Inhibition ScreenSaverInhibits::Holder() {
  if (!Broken.empty()) return {Broken, true};
  // A monitor that could not be had, or was lost, is asked for again.
  if (!Owner.empty() && (Monitor == nullptr || !MonitorFailure.empty())) Follow(Owner);
  if (!MonitorFailure.empty()) return {MonitorFailure, true};
  if (Cookies.empty()) return {};
  const auto& [key, application] = *Cookies.begin();
  return {"\"" + application + "\" (" + key.first + ", through org.freedesktop.ScreenSaver)"};
}

// Watches the replies of the name's owner, where that is another program.
void ScreenSaverInhibits::Follow(const std::string& owner) {
  // Pending calls go with the old monitor, since their replies can no longer be matched. Cookies
  // stays: an inhibition noted earlier lasts until its caller releases it or leaves the bus.
  sd_bus_close_unref(Monitor);
  Monitor = nullptr;
  MonitorFailure.clear();
  Asked.clear();
  // Holder passes Owner itself as owner, so owner must be read before Owner is changed. Owner is
  // empty both when the watcher has the name and when nobody has; Owned tells these apart.
  Owned = owner == Unique;
  Owner = Owned ? "" : owner;
  if (Owner.empty()) {
    // A desktop's daemon that had it has gone: a failure here leaves players without an
    // answer, as where the watcher never served.
    if (!Owned && Serving && !TakeName().empty()) Serving = false;
    return;
  }
  // Set in advance as the start of a message: a failed step below adds its reason, and success
  // clears it.
  MonitorFailure = "cannot follow the inhibitions that " + Owner + " keeps for " + kName + ": ";
  sd_bus* monitor = nullptr;
  // Needs a connection of its own, because one that has become a monitor may no longer send, and
  // Bus has to answer calls.
  int result = sd_bus_open_user(&monitor);
  sd_bus_message* call = nullptr;
  if (result >= 0)
    result = sd_bus_message_new_method_call(monitor, &call, "org.freedesktop.DBus",
                                            "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus.Monitoring", "BecomeMonitor");
  BusMessagePtr callHeld(call);
  // Starts with the quote that closes the type, so for owner ":1.5" the rule reads
  // type='method_return',sender=':1.5'.
  const std::string replies = "',sender='" + Owner + "'";
  const std::string returns = "type='method_return" + replies;
  const std::string errors = "type='error" + replies;
  if (result >= 0)
    result = sd_bus_message_append(
        call, "asu", 4,
        "type='method_call',interface='org.freedesktop.ScreenSaver',member='Inhibit'",
        "type='method_call',interface='org.freedesktop.ScreenSaver',member='UnInhibit'",
        returns.c_str(), errors.c_str(), 0u);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // Each step runs only while result is not negative, so the first failure is the one reported
  // below. The monitor joins the event loop last, with its filter already in place.
  if (result >= 0) result = sd_bus_call(monitor, call, kBusCallTimeoutUsec, &error, nullptr);
  // A monitor takes every message as its own, so that sd-bus answers none of the calls it
  // sees (a monitor that sends is put off the bus).
  if (result >= 0)
    result = sd_bus_add_filter(monitor, nullptr, &ScreenSaverInhibits::OnWatched, this);
  if (result >= 0) result = sd_bus_attach_event(monitor, Loop, 0);
  if (result < 0) {
    MonitorFailure += error.message != nullptr ? error.message : std::strerror(-result);
    sd_bus_error_free(&error);
    sd_bus_close_unref(monitor);
    return;
  }
  MonitorFailure.clear();
  Monitor = monitor;
}

void ScreenSaverInhibits::Add(const std::string& caller, std::uint32_t cookie,
                              const std::string& application) {
  Cookies[{caller, cookie}] = application;
}

// The caller is part of the key, so a program cannot release another's inhibition by sending its
// cookie. An unknown cookie changes nothing.
void ScreenSaverInhibits::Remove(const std::string& caller, std::uint32_t cookie) {
  const std::size_t before = Cookies.size();
  Cookies.erase({caller, cookie});
  Released(before);
}

void ScreenSaverInhibits::CallerLeft(const std::string& caller) {
  const std::size_t before = Cookies.size();
  // Asked has the same key shape, with the call's serial in place of the cookie. Well-known names
  // that lose their owner come here too and match nothing, as the keys hold unique names.
  const auto theirs = [&caller](const auto& entry) { return entry.first.first == caller; };
  std::erase_if(Cookies, theirs);
  std::erase_if(Asked, theirs);
  Released(before);
}

void ScreenSaverInhibits::Released(std::size_t before) {
  // Calls back only on the step from some to none: going from 2 to 1, or staying at 0, is silent.
  if (before > 0 && Cookies.empty() && OnReleased) OnReleased();
}

void ScreenSaverInhibits::Watched(sd_bus_message* message) {
  std::uint8_t type = 0;
  if (sd_bus_message_get_type(message, &type) < 0) return;
  if (sd_bus_message_is_signal(message, "org.freedesktop.DBus.Local", "Disconnected") > 0) {
    // Monitor is still set at this point; the failure text alone makes Holder call Follow again.
    MonitorFailure = "the monitor of " + std::string(kName) + "'s inhibitions was disconnected";
    return;  // the connection itself is closed at the next question, outside its own dispatch
  }
  const char* sender = sd_bus_message_get_sender(message);
  if (sender == nullptr) return;
  if (sd_bus_message_is_method_call(message, kName, "Inhibit") > 0) {
    const char* application = nullptr;
    const char* reason = nullptr;
    std::uint64_t serial = 0;
    if (sd_bus_message_read(message, "ss", &application, &reason) < 0 ||
        sd_bus_message_get_cookie(message, &serial) < 0)
      return;
    // At 64 waiting calls one makes room for the new one; should its reply still come, it finds no
    // entry and is passed over.
    if (Asked.size() >= kMostAsked) Asked.erase(Asked.begin());
    // The cookie is known only from the reply, so the name waits under caller and serial. If
    // ":1.7" sends Inhibit with serial 12, the reply to ":1.7" for serial 12 carrying 5 becomes
    // Cookies[{":1.7", 5}].
    Asked[{sender, serial}] = Printable(application);
  } else if (sd_bus_message_is_method_call(message, kName, "UnInhibit") > 0) {
    std::uint32_t cookie = 0;
    // Counts as soon as it is sent, without waiting for the owner's reply.
    if (sd_bus_message_read(message, "u", &cookie) >= 0) Remove(sender, cookie);
  } else if (type == SD_BUS_MESSAGE_METHOD_RETURN || type == SD_BUS_MESSAGE_METHOD_ERROR) {
    const char* caller = sd_bus_message_get_destination(message);
    std::uint64_t serial = 0;
    if (caller == nullptr || sd_bus_message_get_reply_cookie(message, &serial) < 0) return;
    const auto asked = Asked.find({caller, serial});
    // The monitor sees all of the owner's replies, also those to calls that have nothing to do
    // with Inhibit.
    if (asked == Asked.end()) return;
    std::uint32_t cookie = 0;
    // An error reply adds no inhibition, but its waiting entry is dropped all the same.
    if (type == SD_BUS_MESSAGE_METHOD_RETURN && sd_bus_message_read(message, "u", &cookie) >= 0)
      Add(caller, cookie, asked->second);
    Asked.erase(asked);
  }
}

int ScreenSaverInhibits::OnInhibit(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* inhibits = static_cast<ScreenSaverInhibits*>(self);
  const char* application = nullptr;
  const char* reason = nullptr;
  const int result = sd_bus_message_read(message, "ss", &application, &reason);
  // A negative result makes sd-bus answer the caller with an error.
  if (result < 0) return result;
  const std::uint32_t cookie = inhibits->NextCookie++;
  inhibits->Add(sd_bus_message_get_sender(message), cookie, Printable(application));
  return sd_bus_reply_method_return(message, "u", cookie);
}

int ScreenSaverInhibits::OnUnInhibit(sd_bus_message* message, void* self, sd_bus_error*) {
  std::uint32_t cookie = 0;
  const int result = sd_bus_message_read(message, "u", &cookie);
  if (result < 0) return result;
  // The caller gets an empty reply even when the cookie was not held.
  static_cast<ScreenSaverInhibits*>(self)->Remove(sd_bus_message_get_sender(message), cookie);
  return sd_bus_reply_method_return(message, "");
}

int ScreenSaverInhibits::OnCallerLeft(sd_bus_message* message, void* self, sd_bus_error*) {
  const char* name = nullptr;
  // Only the first of the signal's three arguments is needed, as the match admits only names left
  // without an owner.
  if (sd_bus_message_read(message, "s", &name) >= 0)
    static_cast<ScreenSaverInhibits*>(self)->CallerLeft(name);
  return 0;
}

int ScreenSaverInhibits::OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  const char* name = nullptr;
  const char* before = nullptr;
  const char* after = nullptr;
  // after is empty when the name has no owner any more, which makes Follow try to take it if the
  // watcher serves.
  if (sd_bus_message_read(message, "sss", &name, &before, &after) >= 0)
    static_cast<ScreenSaverInhibits*>(self)->Follow(after);
  return 0;
}

int ScreenSaverInhibits::OnWatched(sd_bus_message* message, void* self, sd_bus_error*) {
  static_cast<ScreenSaverInhibits*>(self)->Watched(message);
  // Ends the handling of the message here; with 0, sd-bus would go on and try to answer a call it
  // sees.
  return 1;
}

}  // namespace lv::saver
