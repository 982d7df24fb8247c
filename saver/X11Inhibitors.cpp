/*
 * Answers Inhibit and UnInhibit for org.freedesktop.ScreenSaver on a bus where nobody owns that
 * name yet. Inhibit files a cookie under the caller's bus name, and the entry goes when that
 * caller gives the cookie back or leaves the bus.
 */
#include "saver/X11Inhibitors.h"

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

}  // namespace

X11Inhibitors::X11Inhibitors(sd_bus* bus) : Bus(sd_bus_ref(bus)) {
  if (Bus == nullptr || !BusNameOwner(Bus, kName).empty()) return;
  // sd-bus refers to this table for as long as the objects exist, hence static.
  static const sd_bus_vtable kMethods[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Inhibit", "ss", "u", &X11Inhibitors::OnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("UnInhibit", "u", "", &X11Inhibitors::OnUnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};
  for (std::size_t i = 0; i < std::size(kPaths); ++i) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_add_object_vtable(Bus, &slot, kPaths[i], kName, kMethods, this) < 0) return;
    Objects[i].reset(slot);
  }
  sd_bus_slot* leaving = nullptr;
  if (sd_bus_add_match(Bus, &leaving, kCallerLeft, &X11Inhibitors::OnOwnerChanged, this) < 0)
    return;
  CallersLeaving.reset(leaving);
  // Requested last, so the methods and the watch for leaving callers are in place before anyone
  // can find the name.
  Owned = sd_bus_request_name(Bus, kName, SD_BUS_NAME_ALLOW_REPLACEMENT) >= 0;
}

X11Inhibitors::~X11Inhibitors() {
  // Given up before the objects go, so no caller finds the name without its methods.
  if (Owned) sd_bus_release_name(Bus, kName);
  for (auto& object : Objects) object.reset();
  CallersLeaving.reset();
  sd_bus_unref(Bus);
}

int X11Inhibitors::OnInhibit(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* inhibitors = static_cast<X11Inhibitors*>(self);
  const char* application = nullptr;
  const char* reason = nullptr;
  const int result = sd_bus_message_read(message, "ss", &application, &reason);
  if (result < 0) return result;
  const std::uint32_t cookie = inhibitors->NextCookie++;
  // Neither text is kept; the sender's unique name is what the other two handlers match.
  inhibitors->Cookies[cookie] = sd_bus_message_get_sender(message);
  return sd_bus_reply_method_return(message, "u", cookie);
}

int X11Inhibitors::OnUnInhibit(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* inhibitors = static_cast<X11Inhibitors*>(self);
  std::uint32_t cookie = 0;
  const int result = sd_bus_message_read(message, "u", &cookie);
  if (result < 0) return result;
  const auto found = inhibitors->Cookies.find(cookie);
  // Only the holder can end an inhibition: if :1.7 got cookie 3, a call with 3 from :1.9 removes
  // nothing, yet still gets the normal empty reply.
  if (found != inhibitors->Cookies.end() && found->second == sd_bus_message_get_sender(message))
    inhibitors->Cookies.erase(found);
  return sd_bus_reply_method_return(message, "");
}

int X11Inhibitors::OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* inhibitors = static_cast<X11Inhibitors*>(self);
  const char* name = nullptr;
  if (sd_bus_message_read(message, "s", &name) < 0) return 0;
  // One caller may hold several cookies, and all of them go at once. A departed name that holds
  // none changes nothing.
  std::erase_if(inhibitors->Cookies, [name](const auto& entry) { return entry.second == name; });
  return 0;
}

}  // namespace lv::saver
