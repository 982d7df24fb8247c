// Method calls on the session bus through sd-bus, for the idle sources: one call and its
// reply, never starting a service that is not running.
#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <string>

namespace lv::saver {

struct BusMessageUnref {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessagePtr = std::unique_ptr<sd_bus_message, BusMessageUnref>;

struct BusSlotUnref {
  void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using BusSlotPtr = std::unique_ptr<sd_bus_slot, BusSlotUnref>;

struct BusMethod {
  const char* Destination;
  const char* Path;
  const char* Interface;
  const char* Member;
};

// A name that nobody owns is not started through the bus: a missing service is an answer.
// The watcher waits no longer than this for a reply.
inline constexpr std::uint64_t kBusCallTimeoutUsec = 5'000'000;

// The message of a failed call: the bus's error if it gave one, else the system's.
std::string BusFailure(const BusMethod& method, const sd_bus_error& error, int result);

// Calls `method` with the arguments `types` describes (sd-bus's signature letters) and waits
// for its reply: the reply, or null with `why` set.
template <class... Args>
BusMessagePtr CallBusMethod(sd_bus* bus, const BusMethod& method, std::string& why,
                            const char* types, Args... args) {
  sd_bus_message* call = nullptr;
  int result = sd_bus_message_new_method_call(bus, &call, method.Destination, method.Path,
                                              method.Interface, method.Member);
  BusMessagePtr callHeld(call);
  if (result >= 0) result = sd_bus_message_append(call, types, args...);
  if (result >= 0) result = sd_bus_message_set_auto_start(call, 0);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  if (result >= 0) result = sd_bus_call(bus, call, kBusCallTimeoutUsec, &error, &reply);
  if (result < 0) why = BusFailure(method, error, result);
  sd_bus_error_free(&error);
  return BusMessagePtr(reply);
}

// The unique name that owns `name` on the bus; empty when nobody does.
std::string BusNameOwner(sd_bus* bus, const char* name);

}  // namespace lv::saver
