#include "saver/GnomeIdle.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "saver/BusCall.h"

namespace lv::saver {
namespace {

constexpr char kMonitorName[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kMonitorPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr BusMethod kAddIdleWatch{kMonitorName, kMonitorPath, kMonitorName, "AddIdleWatch"};
constexpr BusMethod kAddUserActiveWatch{kMonitorName, kMonitorPath, kMonitorName,
                                        "AddUserActiveWatch"};
constexpr BusMethod kRemoveWatch{kMonitorName, kMonitorPath, kMonitorName, "RemoveWatch"};

// The bus daemon's notice that the idle monitor's name changed hands (or was given up).
constexpr char kMonitorOwnerChanged[] =
    "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
    "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
    "arg0='org.gnome.Mutter.IdleMonitor'";

// Mutter keeps an idle watch for good: it fires each time the idle time reaches its interval.
// A user-active watch fires once, at the next input, and is gone. So one idle watch lives as
// long as the source, and each idle notice adds a user-active watch for the input that ends
// it.
class GnomeIdle final : public IdleSource {
 public:
  GnomeIdle(sd_bus* bus, std::string owner) : Bus(sd_bus_ref(bus)), Owner(std::move(owner)) {}

  ~GnomeIdle() override {
    RemoveWatches();
    sd_bus_unref(Bus);
  }

  std::string Name() const override { return "GNOME (org.gnome.Mutter.IdleMonitor)"; }

  bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string& why) override {
    RemoveWatches();
    Listener = &listener;
    sd_bus_slot* fired = nullptr;
    sd_bus_slot* ownerChanged = nullptr;
    int result = sd_bus_match_signal(Bus, &fired, Owner.c_str(), kMonitorPath, kMonitorName,
                                     "WatchFired", &GnomeIdle::OnWatchFired, this);
    FiredMatch.reset(fired);
    if (result >= 0)
      result = sd_bus_add_match(Bus, &ownerChanged, kMonitorOwnerChanged,
                                &GnomeIdle::OnOwnerChanged, this);
    OwnerMatch.reset(ownerChanged);
    if (result < 0) {
      why = "cannot follow GNOME's idle monitor on the session bus";
      return false;
    }
    const auto interval = static_cast<std::uint64_t>(std::max<std::int64_t>(wait.count(), 1));
    return AddWatch(kAddIdleWatch, IdleWatch, why, "t", interval);
  }

  // Mutter's idle time knows no inhibitors: gnome-session keeps them, and the watcher follows
  // it for every session (SessionManagerInhibits).
  Inhibition Inhibitor() override { return {}; }

 private:
  template <class... Args>
  bool AddWatch(const BusMethod& method, std::uint32_t& id, std::string& why, const char* types,
                Args... args) {
    BusMessagePtr reply = CallBusMethod(Bus, method, why, types, args...);
    if (!reply) return false;
    if (sd_bus_message_read(reply.get(), "u", &id) >= 0) return true;
    why = std::string(method.Member) + ": GNOME's idle monitor gave no watch";
    return false;
  }

  // Mutter drops a connection's watches when it closes; a source that ends before its
  // connection takes its own away, without waiting for the answers.
  void RemoveWatches() {
    for (std::uint32_t* id : {&IdleWatch, &ActiveWatch}) {
      if (*id != 0)
        sd_bus_call_method_async(Bus, nullptr, kRemoveWatch.Destination, kRemoveWatch.Path,
                                 kRemoveWatch.Interface, kRemoveWatch.Member, nullptr, nullptr, "u",
                                 *id);
      *id = 0;
    }
    FiredMatch.reset();
    OwnerMatch.reset();
  }

  static int OnWatchFired(sd_bus_message* message, void* self, sd_bus_error*) {
    std::uint32_t id = 0;
    if (sd_bus_message_read(message, "u", &id) >= 0) static_cast<GnomeIdle*>(self)->WatchFired(id);
    return 0;
  }

  void WatchFired(std::uint32_t id) {
    if (id == 0) return;
    if (id == IdleWatch && ActiveWatch == 0) {
      std::string why;
      if (!AddWatch(kAddUserActiveWatch, ActiveWatch, why, ""))
        Listener->SourceLost(why);
      else
        Listener->UserIdle();
    } else if (id == ActiveWatch) {
      ActiveWatch = 0;
      Listener->UserActive();
    }
  }

  static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    const char* name = nullptr;
    const char* before = nullptr;
    const char* after = nullptr;
    auto* source = static_cast<GnomeIdle*>(self);
    if (sd_bus_message_read(message, "sss", &name, &before, &after) >= 0 && source->Owner != after)
      source->MonitorGone();
    return 0;
  }

  void MonitorGone() {
    IdleWatch = ActiveWatch = 0;  // they went with their owner
    FiredMatch.reset();
    OwnerMatch.reset();
    Listener->SourceLost("GNOME's idle monitor left the session bus");
  }

  sd_bus* Bus;
  std::string Owner;  // the unique name of the mutter we watch
  IdleListener* Listener = nullptr;
  std::uint32_t IdleWatch = 0;  // 0: none (mutter numbers its watches from 1)
  std::uint32_t ActiveWatch = 0;
  BusSlotPtr FiredMatch;
  BusSlotPtr OwnerMatch;
};

}  // namespace

std::unique_ptr<IdleSource> MakeGnomeIdle(const SessionServices& services) {
  if (!services.SessionBus) return nullptr;
  std::string owner = BusNameOwner(services.SessionBus, kMonitorName);
  if (owner.empty()) return nullptr;
  return std::make_unique<GnomeIdle>(services.SessionBus, std::move(owner));
}

}  // namespace lv::saver
