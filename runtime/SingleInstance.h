// The runtime's single-instance rule: while one show runs, another show that starts ends at
// once. On Linux the key is an abstract Unix socket named after the window class,
// "\0<class>-<uid>" (with "-<window>" under a daemon, which starts one show per monitor in
// windows of its own), held for the life of the process; the kernel frees it when the process
// ends, so a killed show leaves nothing stale behind. On Windows it is the show's window,
// found by its class.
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

 private:
  int socket_ = -1;  // Linux: the key while this process holds it
  bool taken_ = false;
};

}  // namespace lv::runtime
