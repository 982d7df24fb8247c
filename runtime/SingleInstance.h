// The runtime's single-instance rule: while one show runs, another show of the same user that
// starts ends at once. On Linux the key is a user key (platform/linux/UserKey.h) named after
// the window class, "<class>" (with "-<window>" under a daemon, which starts one show per
// monitor in windows of its own), held for the life of the process: it lives in the user's own
// folder, where no other user can take it, and the kernel lets go of it when the process ends,
// so a killed show leaves nothing stale behind. Where the folder cannot be used (another
// user's, or open to others), the show runs without the key. On Windows it is the show's
// window, found by its class among the windows of the user's own session.
//
// The sound has a key of its own, so that the shows a daemon starts, one per monitor, play it
// once between them: on Linux "<class>-sound", taken the same way by the first show that
// claims it and held for the life of its process. On Windows only one show runs at a time, so
// its claim always holds.
#pragma once

#include <memory>

namespace lv::runtime {

class SingleInstance {
 public:
  SingleInstance();  // takes the key if it is free
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another show of this user runs (in the same daemon window, under a daemon).
  bool AnotherIsRunning() const { return taken_; }

  // Takes the sound's key for this show: false while another show of this user holds it, in
  // which case this show stays silent. Once taken, it is held until this object goes.
  bool ClaimSound();

 private:
  std::shared_ptr<void> key_;       // Linux: the key while this process holds it
  std::shared_ptr<void> soundKey_;  // Linux: the sound's key while this process holds it
  bool taken_ = false;
};

}  // namespace lv::runtime
