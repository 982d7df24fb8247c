/*
 * Turns the compositor's idle and resume events into IdleListener calls on an sd-event loop.
 * MakeWaylandIdle opens the connection and has FindGlobals choose a protocol and a seat before the
 * source is handed out. Watch then requests a notification for the wait and, on its first call,
 * puts the connection on the loop. From there OnPrepare and OnReadable dispatch arriving events,
 * whose static callbacks reach the listener given to the latest Watch. A failed read or write in
 * either handler goes through Lost, which reports it to that listener.
 */
#include "saver/WaylandIdle.h"

#include <sys/epoll.h>
#include <systemd/sd-event.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace lv::saver {
namespace {

// The compositor tells idle and input itself; this side only reads its connection when the
// loop finds something there, and sends what it asked for before the loop waits again.
class WaylandIdle final : public IdleSource {
 public:
  WaylandIdle(wl_display* display, sd_event* loop) : Display(display), Loop(loop) {}

  // The loop must stop calling in first, and the display goes last because the other objects live
  // on its connection and send their farewells through it. Connection is still null when Watch was
  // never called, which sd-event accepts.
  ~WaylandIdle() override {
    sd_event_source_disable_unref(Connection);
    if (Notification) ext_idle_notification_v1_destroy(Notification);
    if (Notifier) ext_idle_notifier_v1_destroy(Notifier);
    if (KdeTimeout) org_kde_kwin_idle_timeout_release(KdeTimeout);
    if (KdeIdle) org_kde_kwin_idle_destroy(KdeIdle);
    if (Seat) wl_seat_destroy(Seat);
    if (Registry) wl_registry_destroy(Registry);
    wl_display_disconnect(Display);
  }

  // Finds the notifier (or, where the compositor offers none, org_kde_kwin_idle, as sway 1.7
  // and older wlroots compositors do) and a seat among the compositor's globals.
  bool FindGlobals() {
    // libwayland keeps the pointer to a listener and makes no copy, so the table has to outlive
    // this call.
    static constexpr wl_registry_listener kListener{&WaylandIdle::OnGlobal,
                                                    &WaylandIdle::OnGlobalRemoved};
    Registry = wl_display_get_registry(Display);
    if (!Registry || wl_registry_add_listener(Registry, &kListener, this) < 0) return false;
    // The compositor announces its present globals in answer to the registry request, so after one
    // roundtrip OnGlobal has run for each and the fields tell what it offers.
    if (wl_display_roundtrip(Display) < 0 || !Seat) return false;
    // Exactly one protocol may remain, since Name and Watch choose by Notifier alone.
    if (Notifier && KdeIdle) KdeIdle = (org_kde_kwin_idle_destroy(KdeIdle), nullptr);
    return Notifier || KdeIdle;
  }

  std::string Name() const override {
    return Notifier ? "Wayland (ext-idle-notify-v1)" : "Wayland (org_kde_kwin_idle)";
  }

  bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string& why) override {
    static constexpr ext_idle_notification_v1_listener kListener{&WaylandIdle::OnIdled,
                                                                 &WaylandIdle::OnResumed};
    static constexpr org_kde_kwin_idle_timeout_listener kKdeListener{&WaylandIdle::OnKdeIdle,
                                                                     &WaylandIdle::OnKdeResumed};
    // Must be set before a notification exists: the callbacks use it without a null check.
    Listener = &listener;
    // Both protocols count milliseconds in 32 unsigned bits. A wait of 0 becomes 1, five minutes
    // pass as 300000, and anything above 4294967295 (about 49.7 days) is cut to that.
    const auto timeout = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(wait.count(), 1, std::numeric_limits<std::uint32_t>::max()));
    bool made = false;
    if (Notifier) {
      // A new Watch replaces the earlier notification, so no notice for the old wait reaches the
      // listener.
      if (Notification) ext_idle_notification_v1_destroy(Notification);
      Notification = ext_idle_notifier_v1_get_idle_notification(Notifier, timeout, Seat);
      made = Notification &&
             ext_idle_notification_v1_add_listener(Notification, &kListener, this) >= 0;
    } else {
      if (KdeTimeout) org_kde_kwin_idle_timeout_release(KdeTimeout);
      KdeTimeout = org_kde_kwin_idle_get_idle_timeout(KdeIdle, Seat, timeout);
      made = KdeTimeout &&
             org_kde_kwin_idle_timeout_add_listener(KdeTimeout, &kKdeListener, this) >= 0;
    }
    if (!made) {
      why = "the Wayland compositor gave no idle notification";
      return false;
    }
    if (!Connection && !Attach(why)) return false;
    // EAGAIN only means that the socket is full; what is left stays buffered, and OnPrepare
    // flushes again before the loop next sleeps.
    if (wl_display_flush(Display) < 0 && errno != EAGAIN) {
      why = std::string("cannot write to the Wayland compositor: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

  // The notices already leave out the time an inhibitor is held.
  Inhibition Inhibitor() override { return {}; }

 private:
  bool Attach(std::string& why) {
    int result = sd_event_add_io(Loop, &Connection, wl_display_get_fd(Display), EPOLLIN,
                                 &WaylandIdle::OnReadable, this);
    if (result >= 0) result = sd_event_source_set_prepare(Connection, &WaylandIdle::OnPrepare);
    if (result < 0)
      why = std::string("cannot watch the Wayland display: ") + std::strerror(-result);
    return result >= 0;
  }

  static void OnGlobal(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
    auto* source = static_cast<WaylandIdle*>(self);
    // The first global of each kind is bound and later ones are passed over, so with two seats
    // only the first one announced is watched. Version 1 is requested because nothing here uses
    // later additions.
    if (!source->Notifier && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
      source->Notifier = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (!source->KdeIdle && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
      source->KdeIdle = static_cast<org_kde_kwin_idle*>(
          wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    else if (!source->Seat && std::strcmp(interface, wl_seat_interface.name) == 0)
      source->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
  // Has nothing to do, but libwayland aborts on an event whose listener entry is null.
  static void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

  static void OnIdled(void* self, ext_idle_notification_v1*) {
    static_cast<WaylandIdle*>(self)->Listener->UserIdle();
  }
  static void OnResumed(void* self, ext_idle_notification_v1*) {
    static_cast<WaylandIdle*>(self)->Listener->UserActive();
  }
  static void OnKdeIdle(void* self, org_kde_kwin_idle_timeout*) {
    static_cast<WaylandIdle*>(self)->Listener->UserIdle();
  }
  static void OnKdeResumed(void* self, org_kde_kwin_idle_timeout*) {
    static_cast<WaylandIdle*>(self)->Listener->UserActive();
  }

  // Before the loop sleeps: events already read are handled, requests are sent.
  static int OnPrepare(sd_event_source*, void* self) {
    auto* source = static_cast<WaylandIdle*>(self);
    // Events can already sit in the queue, read during a roundtrip for instance. The socket would
    // not signal them again, so sleeping without this step could leave a notice undelivered.
    if (wl_display_dispatch_pending(source->Display) < 0 ||
        (wl_display_flush(source->Display) < 0 && errno != EAGAIN))
      source->Lost();
    return 0;
  }

  static int OnReadable(sd_event_source*, int, std::uint32_t events, void* self) {
    auto* source = static_cast<WaylandIdle*>(self);
    // OnPrepare has emptied the queue, so this dispatch reads the socket, which epoll has just
    // reported ready, and then runs the callbacks.
    if ((events & (EPOLLHUP | EPOLLERR)) || wl_display_dispatch(source->Display) < 0)
      source->Lost();
    return 0;
  }

  // The listener may end this source; nothing of it is touched after.
  void Lost() {
    // A closed connection stays ready in epoll and would wake the loop without end. This has to
    // precede the notice, since the listener may destroy the source during it.
    sd_event_source_set_enabled(Connection, SD_EVENT_OFF);
    Listener->SourceLost("the Wayland compositor closed the connection");
  }

  wl_display* Display;
  sd_event* Loop;
  wl_registry* Registry = nullptr;
  wl_seat* Seat = nullptr;
  ext_idle_notifier_v1* Notifier = nullptr;
  ext_idle_notification_v1* Notification = nullptr;
  org_kde_kwin_idle* KdeIdle = nullptr;
  org_kde_kwin_idle_timeout* KdeTimeout = nullptr;
  sd_event_source* Connection = nullptr;
  IdleListener* Listener = nullptr;
};

}  // namespace

std::unique_ptr<IdleSource> MakeWaylandIdle(const SessionServices& services) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!services.Loop || !name || !*name) return nullptr;
  wl_display* display = wl_display_connect(name);
  if (!display) return nullptr;
  // The source owns the display from here on, so when FindGlobals fails its destructor
  // disconnects.
  auto source = std::make_unique<WaylandIdle>(display, services.Loop);
  if (!source->FindGlobals()) return nullptr;
  return source;
}

}  // namespace lv::saver
