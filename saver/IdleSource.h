// What the watcher asks of the session's idle source: one notice when the user has given no
// input for the wait, and one when input comes again. Each desktop family has its own source
// (one file each); all of them run on the watcher's one event loop (sd-event), so none polls.
#pragma once

#include <chrono>
#include <memory>
#include <string>

struct sd_bus;
struct sd_event;

namespace lv::saver {

// What holds idle back, as asked when the user has been idle for the wait.
struct Inhibition {
  // Who holds it, as the watcher says it ("org.freedesktop.ScreenSaver: a video (:1.42)");
  // empty when nobody does.
  std::string Holder;
  // The question could not be answered (a failed call): taken as inhibited for this idle
  // period, so that no show starts over a video because a call failed; Holder says why.
  bool Unknown = false;
  explicit operator bool() const { return Unknown || !Holder.empty(); }
};

// The watcher's side: what a source reports, always on the event loop's thread.
class IdleListener {
 public:
  virtual ~IdleListener() = default;
  // No input for the whole wait, and nothing inhibits idle as far as this source can tell.
  virtual void UserIdle() = 0;
  // Input again after UserIdle.
  virtual void UserActive() = 0;
  // The source can no longer tell idle from active (its server went away): the watcher stops.
  virtual void SourceLost(const std::string& why) = 0;
};

class IdleSource {
 public:
  virtual ~IdleSource() = default;
  // Its name as --status prints it, e.g. "GNOME (org.gnome.Mutter.IdleMonitor)".
  virtual std::string Name() const = 0;
  // Starts watching: UserIdle after `wait` without input, then UserActive at the next input,
  // then UserIdle again after the next full wait, and so on. False, with `why` set, if the
  // source could not be armed.
  virtual bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string& why) = 0;
  // What holds idle back right now (a video playing) that only this source can ask about;
  // sources whose notices already leave out inhibited time answer nobody.
  virtual Inhibition Inhibitor() = 0;
  // Whether the watcher answers org.freedesktop.ScreenSaver's Inhibit itself where nobody does:
  // a session without a desktop daemon of its own (a bare X11 window manager).
  virtual bool ServesScreenSaverName() const { return false; }
};

// What a source may use: the watcher's event loop and the user's session bus (null where the
// session has none).
struct SessionServices {
  sd_event* Loop = nullptr;
  sd_bus* SessionBus = nullptr;
};

}  // namespace lv::saver
