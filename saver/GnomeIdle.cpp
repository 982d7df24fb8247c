#include "saver/GnomeIdle.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "saver/BusCall.h"
#include "saver/SaverLog.h"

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

// A restarted shell (mutter --replace, GNOME Shell restarted on X11) gives up the idle monitor's
// name, and the new one takes it within this time.
constexpr std::uint64_t kOwnerReturnUsec = 30'000'000;

// Mutter keeps an idle watch for good: it fires each time the idle time reaches its interval.
// A user-active watch fires once, at the next input, and is gone. So one idle watch lives as
// long as the source, and each idle notice adds a user-active watch for the input that ends
// it. When the monitor's name passes to another owner (a restarted shell), the watches are
// made again on the new one; when nobody takes the name back within kOwnerReturnUsec, the
// source is lost.
class GnomeIdle final : public IdleSource {
 public:
  GnomeIdle(const SessionServices& services, std::string owner)
      : Bus(sd_bus_ref(services.SessionBus)),
        Loop(sd_event_ref(services.Loop)),
        Owner(std::move(owner)) {}

  ~GnomeIdle() override {
    RemoveWatches();
    OwnerMatch.reset();
    sd_event_source_disable_unref(OwnerWait);
    sd_event_unref(Loop);
    sd_bus_unref(Bus);
  }

  std::string Name() const override { return "GNOME (org.gnome.Mutter.IdleMonitor)"; }

  bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string& why) override {
    RemoveWatches();
    Listener = &listener;
    Interval = static_cast<std::uint64_t>(std::max<std::int64_t>(wait.count(), 1));
    sd_bus_slot* ownerChanged = nullptr;
    const int result = sd_bus_add_match(Bus, &ownerChanged, kMonitorOwnerChanged,
                                        &GnomeIdle::OnOwnerChanged, this);
    OwnerMatch.reset(ownerChanged);
    if (result < 0) {
      why = std::string("cannot follow GNOME's idle monitor on the session bus: ") +
            std::strerror(-result);
      return false;
    }
    return WatchOwner(why);
  }

  // Mutter's idle time knows no inhibitors: gnome-session keeps them, and the watcher follows
  // it for every session (SessionManagerInhibits).
  Inhibition Inhibitor() override { return {}; }

 private:
  // The idle watch (and, where the user is idle now, the user-active watch) on Owner.
  bool WatchOwner(std::string& why) {
    sd_bus_slot* fired = nullptr;
    const int result = sd_bus_match_signal(Bus, &fired, Owner.c_str(), kMonitorPath, kMonitorName,
                                           "WatchFired", &GnomeIdle::OnWatchFired, this);
    FiredMatch.reset(fired);
    if (result < 0) {
      why = std::string("cannot follow GNOME's idle monitor on the session bus: ") +
            std::strerror(-result);
      return false;
    }
    if (!AddWatch(kAddIdleWatch, IdleWatch, why, "t", Interval)) return false;
    return !Idle || AddWatch(kAddUserActiveWatch, ActiveWatch, why, "");
  }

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
      if (!AddWatch(kAddUserActiveWatch, ActiveWatch, why, "")) return Listener->SourceLost(why);
      Idle = true;
      Listener->UserIdle();
    } else if (id == ActiveWatch) {
      ActiveWatch = 0;
      Idle = false;
      Listener->UserActive();
    }
  }

  static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    const char* name = nullptr;
    const char* before = nullptr;
    const char* after = nullptr;
    auto* source = static_cast<GnomeIdle*>(self);
    if (sd_bus_message_read(message, "sss", &name, &before, &after) >= 0 && source->Owner != after)
      source->OwnerChanged(after);
    return 0;
  }

  // The watches went with their owner. A new owner gets them again; without one the source
  // waits a while for the restarted shell.
  void OwnerChanged(const std::string& owner) {
    IdleWatch = ActiveWatch = 0;
    FiredMatch.reset();
    Owner = owner;
    if (Owner.empty()) {
      Note("GNOME's idle monitor left the session bus; waiting for it to come back");
      sd_event_source_disable_unref(OwnerWait);
      OwnerWait = nullptr;
      const int result = sd_event_add_time_relative(
          Loop, &OwnerWait, CLOCK_MONOTONIC, kOwnerReturnUsec, 0, &GnomeIdle::OnNoOwner, this);
      if (result < 0) MonitorGone();
      return;
    }
    OwnerWait = sd_event_source_disable_unref(OwnerWait);
    Note("GNOME's idle monitor came back as " + Owner + ": watching it");
    std::string why;
    if (!WatchOwner(why)) Listener->SourceLost(why);
  }

  static int OnNoOwner(sd_event_source*, std::uint64_t, void* self) {
    static_cast<GnomeIdle*>(self)->MonitorGone();
    return 0;
  }

  void MonitorGone() {
    OwnerMatch.reset();
    Listener->SourceLost("GNOME's idle monitor left the session bus and did not come back");
  }

  sd_bus* Bus;
  sd_event* Loop;
  std::string Owner;  // the unique name of the mutter we watch; empty while none owns it
  IdleListener* Listener = nullptr;
  std::uint64_t Interval = 1;   // the wait in milliseconds
  std::uint32_t IdleWatch = 0;  // 0: none (mutter numbers its watches from 1)
  std::uint32_t ActiveWatch = 0;
  bool Idle = false;                     // UserIdle said, UserActive not yet
  sd_event_source* OwnerWait = nullptr;  // while nobody owns the name
  BusSlotPtr FiredMatch;
  BusSlotPtr OwnerMatch;
};

}  // namespace

std::unique_ptr<IdleSource> MakeGnomeIdle(const SessionServices& services) {
  if (!services.SessionBus) return nullptr;
  std::string owner = BusNameOwner(services.SessionBus, kMonitorName);
  if (owner.empty()) return nullptr;
  return std::make_unique<GnomeIdle>(services, std::move(owner));
}

}  // namespace lv::saver
