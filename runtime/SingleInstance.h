// The runtime's single-instance rule: while one show runs, another show that starts ends at
// once. On Linux the key is an abstract Unix socket named after the window class,
// "\0<class>-<uid>" (with "-<window>" under a daemon, which starts one show per monitor in
// windows of its own), held for the life of the process; the kernel frees it when the process
// ends, so a killed show leaves nothing stale behind. On Windows it is the show's window,
// found by its class.
//
// The sound has a key of its own, so that the shows a daemon starts, one per monitor, play it
// once between them: on Linux "\0<class>-sound-<uid>", taken the same way by the first show
// that claims it and held for the life of its process. On Windows only one show runs at a
// time, so its claim always holds.
#pragma once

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
  int socket_ = -1;       // Linux: the key while this process holds it
  int soundSocket_ = -1;  // Linux: the sound's key while this process holds it
  bool taken_ = false;
};

}  // namespace lv::runtime
