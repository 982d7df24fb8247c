/*
 * Words failed sd-bus calls as messages and asks the bus daemon who owns a name, by way of the
 * header's CallBusMethod.
 */
#include "saver/BusCall.h"

#include <cstring>

namespace lv::saver {

std::string BusFailure(const BusMethod& method, const sd_bus_error& error, int result) {
  return std::string(method.Interface) + "." + method.Member + ": " +
         (error.message ? error.message : std::strerror(-result));
}

std::string BusNameOwner(sd_bus* bus, const char* name) {
  static constexpr BusMethod kGetNameOwner{"org.freedesktop.DBus", "/org/freedesktop/DBus",
                                           "org.freedesktop.DBus", "GetNameOwner"};
  std::string why;
  BusMessagePtr reply = CallBusMethod(bus, kGetNameOwner, why, "s", name);
  const char* owner = nullptr;
  if (!reply || sd_bus_message_read(reply.get(), "s", &owner) < 0) return {};
  // The string points into the reply, so the result copies it before the reply is released.
  return owner;
}

}  // namespace lv::saver
