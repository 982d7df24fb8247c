// Runs one idle source of lvsaver on a real session, as the watcher does (one sd-event loop,
// the session bus attached to it), and prints each notice on a line of its own: "idle" (or
// "idle inhibited" when the source or the session's inhibitions on the bus hold idle back),
// "active", "released" (the last inhibition on the bus has ended), "lost: WHY".
// The end-to-end tests of the GNOME and Wayland sources read these lines. Once its source is
// lost it ends with exit status 0 (3 where the session offers no such source, 1 where the
// source could not be armed), so a sanitized probe's leaks show in its status.
// Usage: idle_probe gnome|wayland WAIT_MS
#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "saver/GnomeIdle.h"
#include "saver/ScreenSaverInhibits.h"
#include "saver/SessionManagerInhibits.h"
#include "saver/WaylandIdle.h"

namespace {

using namespace lv::saver;

class PrintingListener final : public IdleListener {
 public:
  PrintingListener(sd_event* loop, IdleSource& source, sd_bus* bus)
      : Loop(loop),
        Source(source),
        Released([] { Say("released"); }),
        ScreenSaver({loop, bus}, Released),
        SessionManager(bus, Released) {}
  void UserIdle() override {
    const bool inhibited = Source.Inhibitor() || ScreenSaver.Holder() || SessionManager.Holder();
    Say(inhibited ? "idle inhibited" : "idle");
  }
  void UserActive() override { Say("active"); }
  void SourceLost(const std::string& why) override {
    Say("lost: " + why);
    sd_event_exit(Loop, 0);
  }

 private:
  static void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  sd_event* Loop;
  IdleSource& Source;
  std::function<void()> Released;
  ScreenSaverInhibits ScreenSaver;
  SessionManagerInhibits SessionManager;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "gnome") != 0 && std::strcmp(argv[1], "wayland") != 0)) {
    std::fprintf(stderr, "usage: idle_probe gnome|wayland WAIT_MS\n");
    return 2;
  }
  sd_event* loop = nullptr;
  sd_bus* bus = nullptr;
  if (sd_event_default(&loop) < 0) return 1;
  if (sd_bus_open_user(&bus) < 0 || sd_bus_attach_event(bus, loop, 0) < 0) bus = nullptr;
  const SessionServices services{loop, bus};
  std::unique_ptr<IdleSource> source =
      std::strcmp(argv[1], "gnome") == 0 ? MakeGnomeIdle(services) : MakeWaylandIdle(services);
  if (!source) {
    std::printf("none\n");
    return 3;
  }
  std::printf("source: %s\n", source->Name().c_str());
  std::fflush(stdout);
  PrintingListener listener(loop, *source, bus);
  std::string why;
  if (!source->Watch(std::chrono::milliseconds(std::atol(argv[2])), listener, why)) {
    std::printf("lost: %s\n", why.c_str());
    return 1;
  }
  const int status = sd_event_loop(loop);
  source.reset();
  sd_bus_flush_close_unref(bus);
  sd_event_unref(loop);
  return status == 0 ? 0 : 1;
}
