// The show the watcher starts: the show file run as a screen saver ("/s", as Windows starts
// one), a child process of the watcher on its event loop, with the session's environment
// (DISPLAY names Xwayland on a Wayland session) and with standard input, output and error as
// its only open files. It ends by itself on input; Stop asks it to end (SIGTERM, which the
// runtime takes as a close).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "saver/Watcher.h"

struct sd_event;
struct sd_event_source;

namespace lv::saver {

class ShowProcess {
 public:
  // ended() runs on the loop when the show's process has ended. SIGCHLD must be blocked.
  ShowProcess(sd_event* loop, std::function<void(const ShowExit&)> ended);
  ~ShowProcess();
  ShowProcess(const ShowProcess&) = delete;
  ShowProcess& operator=(const ShowProcess&) = delete;

  bool Start(const std::string& show, std::string& why);
  void Stop();

 private:
  static int OnExit(sd_event_source* source, const siginfo_t* info, void* self);

  sd_event* Loop;
  std::function<void(const ShowExit&)> Ended;
  sd_event_source* Child = nullptr;
  pid_t Pid = -1;
};

// Runs "loginctl lock-session" for the session the watcher runs in.
void LockThisSession();

}  // namespace lv::saver
