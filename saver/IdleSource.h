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
  // Whether idle is inhibited right now (a video playing), where the source can only ask
  // rather than being told; sources whose notices already honour inhibitors answer false.
  virtual bool Inhibited() = 0;
};

// What a source may use: the watcher's event loop and the user's session bus (null where the
// session has none).
struct SessionServices {
  sd_event* Loop = nullptr;
  sd_bus* SessionBus = nullptr;
};

}  // namespace lv::saver
