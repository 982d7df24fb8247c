#include "saver/ShowProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-event.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/linux/Shell.h"
#include "saver/SaverLog.h"

extern char** environ;

namespace lv::saver {

ShowProcess::ShowProcess(sd_event* loop, std::function<void(const ShowExit&)> ended)
    : Loop(sd_event_ref(loop)), Ended(std::move(ended)) {}

ShowProcess::~ShowProcess() {
  Stop();
  sd_event_source_unref(Child);
  sd_event_unref(Loop);
}

bool ShowProcess::Start(const std::string& show, std::string& why) {
  // The show starts with every signal at its default and none blocked, as from a shell.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // It gets standard input, output and error alone: nothing the watcher inherited from
  // whoever started it (a pipe of a script that waits for its end, say) reaches the show.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
  char startArgument[] = "/s";
  char* argv[] = {const_cast<char*>(show.c_str()), startArgument, nullptr};
  pid_t pid = -1;
  const int result = posix_spawn(&pid, show.c_str(), &files, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    why = std::strerror(result);
    return false;
  }
  sd_event_source_unref(Child);
  Child = nullptr;
  if (sd_event_add_child(Loop, &Child, pid, WEXITED, &ShowProcess::OnExit, this) < 0) {
    // Not followed by the loop, so reaped here: no zombie is left behind.
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    why = "the watcher cannot follow the show's process";
    return false;
  }
  Pid = pid;
  Note("show started: " + show + " (pid " + std::to_string(pid) + ")");
  return true;
}

void ShowProcess::Stop() {
  if (Pid > 0) ::kill(Pid, SIGTERM);
}

int ShowProcess::OnExit(sd_event_source*, const siginfo_t* info, void* self) {
  auto* process = static_cast<ShowProcess*>(self);
  const ShowExit exit{info->si_code != CLD_EXITED, info->si_status};
  Note("show (pid " + std::to_string(process->Pid) + ") ended: " + ShowExitText(exit));
  process->Pid = -1;
  process->Ended(exit);
  return 0;
}

void LockThisSession() {
  if (!platform::SpawnDetached({"loginctl", "lock-session"}))
    Say("The session could not be locked: loginctl could not be started");
}

}  // namespace lv::saver
