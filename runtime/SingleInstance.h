// The runtime's single-instance key: an abstract Unix socket named after the window class,
// "\0LumivaneSS-<uid>", held for the life of the process. The kernel frees it when the
// process ends, so a killed show leaves nothing stale behind.
#pragma once

namespace lv::runtime {

class SingleInstance {
 public:
  SingleInstance();  // takes the key if it is free
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another show of this user holds the key.
  bool AnotherIsRunning() const { return taken_; }

 private:
  int socket_ = -1;
  bool taken_ = false;
};

}  // namespace lv::runtime
