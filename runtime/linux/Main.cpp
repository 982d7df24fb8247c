// The program entry of Lumivane.scr on Linux. It reads no command line: however it is started,
// it runs the full-screen show of the payload behind its own bytes, unless a show already
// runs. Every path ends with exit code 0.
#include <pthread.h>
#include <signal.h>

#include <thread>

#include "runtime/RunShow.h"
#include "runtime/linux/Screen.h"
#include "runtime/linux/Sound.h"

namespace {

// SIGTERM, SIGINT and SIGHUP end the show like a close. They are blocked in every thread and
// taken by one thread that posts the close, so the close runs on the main thread.
sigset_t CloseSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  return signals;
}

void PostCloseOnSignals(sigset_t signals) {
  for (;;) {
    int signal = 0;
    if (sigwait(&signals, &signal) == 0) lv::runtime::SdlScreen::PostDestroyFromAnyThread();
  }
}

}  // namespace

int main() {
  const sigset_t signals = CloseSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // The signal thread starts once the screen can take the close it posts.
  return lv::runtime::StartShow<lv::runtime::SdlScreen, lv::runtime::SdlSound>(
      [&signals] { std::thread(PostCloseOnSignals, signals).detach(); });
}
