#include "saver/X11Idle.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/sync.h>
#include <sys/epoll.h>
#include <systemd/sd-event.h>

#include <cstring>

namespace lv::saver {
namespace {

XSyncValue SyncValue(std::int64_t value) {
  XSyncValue result;
  XSyncIntsToValue(&result, static_cast<unsigned>(value & 0xffffffff),
                   static_cast<int>(value >> 32));
  return result;
}

std::int64_t Int64(const XSyncValue& value) {
  return (static_cast<std::int64_t>(XSyncValueHigh32(value)) << 32) |
         static_cast<std::uint32_t>(XSyncValueLow32(value));
}

// Whether a client of the server holds XScreenSaverSuspend: the MIT-SCREEN-SAVER query says
// "off", as for a server that is not suspended, but each suspending client holds a resource
// of the type "SaverSuspend", which X-Resource lists. False with why set where the server
// cannot be asked.
bool Suspended(Display* display, std::string& why) {
  int events = 0, errors = 0;
  if (!XResQueryExtension(display, &events, &errors)) {
    why = "the X server has no X-Resource extension to tell a suspended screen saver";
    return false;
  }
  // The server names a resource type by an atom when X-Resource first lists one of its kind.
  const Atom suspension = XInternAtom(display, "SaverSuspend", False);
  if (suspension == None) {
    why = "the X server gave no atom for its suspensions";
    return false;
  }
  int count = 0;
  XResClient* clients = nullptr;
  if (!XResQueryClients(display, &count, &clients)) {
    why = "the X server did not list its clients";
    return false;
  }
  bool suspended = false;
  for (int i = 0; i < count && !suspended; ++i) {
    int types = 0;
    XResType* held = nullptr;
    if (!XResQueryClientResources(display, clients[i].resource_base, &types, &held)) continue;
    for (int j = 0; j < types; ++j)
      suspended |= held[j].resource_type == suspension && held[j].count > 0;
    XFree(held);
  }
  XFree(clients);
  return suspended;
}

// The server's IDLETIME counter; None where it has none.
XSyncCounter IdleCounter(Display* display) {
  int count = 0;
  XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
  XSyncCounter idle = None;
  for (int i = 0; i < count && idle == None; ++i)
    if (std::strcmp(counters[i].name, "IDLETIME") == 0) idle = counters[i].counter;
  if (counters != nullptr) XSyncFreeSystemCounterList(counters);
  return idle;
}

class X11Idle final : public IdleSource {
 public:
  X11Idle(const SessionServices& services, Display* display, XSyncCounter counter, int syncEvents)
      : Loop(sd_event_ref(services.Loop)), Xd(display), Counter(counter), SyncEvents(syncEvents) {}

  ~X11Idle() override {
    sd_event_source_unref(Io);
    for (XSyncAlarm alarm : {IdleAlarm, ActiveAlarm})
      if (alarm != None) XSyncDestroyAlarm(Xd, alarm);
    XCloseDisplay(Xd);
    sd_event_unref(Loop);
  }

  std::string Name() const override { return "X11 (the X server's idle time, SYNC IDLETIME)"; }

  bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string& why) override {
    Listener = &listener;
    Wait = wait.count();
    if (Io == nullptr && (sd_event_add_io(Loop, &Io, ConnectionNumber(Xd), EPOLLIN,
                                          &X11Idle::OnReadable, this) < 0 ||
                          sd_event_source_set_prepare(Io, &X11Idle::OnPrepare) < 0)) {
      why = "cannot watch the X server's connection";
      return false;
    }
    // Watched afresh (a new wait): the next notice is idle, after the new wait.
    Idle = false;
    Arm(IdleAlarm, XSyncPositiveComparison, Wait);
    return true;
  }

  // The server's own screen saver switched off (xset s off, xset s 0) or suspended by a client
  // (a player's XScreenSaverSuspend). A player's XResetScreenSaver counts as input: the
  // server sets its idle time back, so no idle notice comes while it keeps doing so. When
  // the last suspension ends the server sets the idle time back too, so the show comes one
  // wait after it.
  Inhibition Inhibitor() override {
    int events = 0, errors = 0;
    XScreenSaverInfo info{};
    if (XScreenSaverQueryExtension(Xd, &events, &errors) &&
        XScreenSaverQueryInfo(Xd, DefaultRootWindow(Xd), &info) != 0 &&
        info.state == ScreenSaverDisabled)
      return {"the X server's screen saver setting (off: xset s off)"};
    std::string why;
    if (Suspended(Xd, why)) return {"a client of the X server (XScreenSaverSuspend)"};
    if (!why.empty()) return {why, true};
    return {};
  }

  bool ServesScreenSaverName() const override { return true; }

 private:
  // Sets alarm (made when it is None) to fire once when the idle time passes value in the
  // direction test names.
  void Arm(XSyncAlarm& alarm, XSyncTestType test, std::int64_t value) {
    XSyncAlarmAttributes attributes{};
    attributes.trigger.counter = Counter;
    attributes.trigger.value_type = XSyncAbsolute;
    attributes.trigger.test_type = test;
    attributes.trigger.wait_value = SyncValue(value);
    attributes.delta = SyncValue(0);
    attributes.events = True;
    const unsigned long mask = XSyncCACounter | XSyncCAValueType | XSyncCATestType | XSyncCAValue |
                               XSyncCADelta | XSyncCAEvents;
    if (alarm == None)
      alarm = XSyncCreateAlarm(Xd, mask, &attributes);
    else
      XSyncChangeAlarm(Xd, alarm, mask, &attributes);
    XFlush(Xd);
  }

  void Handle(const XEvent& event) {
    if (event.type != SyncEvents + XSyncAlarmNotify) return;
    const auto& notice = reinterpret_cast<const XSyncAlarmNotifyEvent&>(event);
    if (notice.state == XSyncAlarmDestroyed) return;
    if (notice.alarm == IdleAlarm && !Idle) {
      Idle = true;
      // The next input sets the idle time back below what it is now.
      Arm(ActiveAlarm, XSyncNegativeComparison, Int64(notice.counter_value) - 1);
      Listener->UserIdle();
    } else if (notice.alarm == ActiveAlarm && Idle) {
      Idle = false;
      Arm(IdleAlarm, XSyncPositiveComparison, Wait);
      Listener->UserActive();
    }
  }

  // Events Xlib has read already while answering a request wait in its queue, where the
  // connection's file shows nothing: they are handled before the loop sleeps.
  void HandleQueued() {
    while (XQLength(Xd) > 0) {
      XEvent event;
      XNextEvent(Xd, &event);
      Handle(event);
    }
  }

  static int OnPrepare(sd_event_source*, void* self) {
    auto* source = static_cast<X11Idle*>(self);
    source->HandleQueued();
    XFlush(source->Xd);
    return 0;
  }

  static int OnReadable(sd_event_source*, int, std::uint32_t events, void* self) {
    auto* source = static_cast<X11Idle*>(self);
    if ((events & (EPOLLHUP | EPOLLERR)) != 0) {
      sd_event_source_set_enabled(source->Io, SD_EVENT_OFF);
      source->Listener->SourceLost("the X server closed the connection");
      return 0;
    }
    // XPending reads what has arrived; a server that went away ends the connection there.
    while (XPending(source->Xd) > 0) source->HandleQueued();
    return 0;
  }

  sd_event* Loop;
  Display* Xd;
  XSyncCounter Counter;
  int SyncEvents;
  sd_event_source* Io = nullptr;
  IdleListener* Listener = nullptr;
  std::int64_t Wait = 0;
  XSyncAlarm IdleAlarm = None;
  XSyncAlarm ActiveAlarm = None;
  bool Idle = false;
};

}  // namespace

std::unique_ptr<IdleSource> MakeX11Idle(const SessionServices& services) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  int events = 0, errors = 0, major = 0, minor = 0;
  const XSyncCounter counter =
      XSyncQueryExtension(display, &events, &errors) && XSyncInitialize(display, &major, &minor)
          ? IdleCounter(display)
          : None;
  if (counter == None) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<X11Idle>(services, display, counter, events);
}

}  // namespace lv::saver
