// The program entry of Lumivane.scr. It reads no command line: however it is started, it runs
// the full-screen show of the payload behind its own bytes, unless a show already runs.
// Every path ends with exit code 0.
#include <pthread.h>
#include <signal.h>

#include <exception>
#include <thread>

#include "Payload.h"
#include "PayloadOffset.h"
#include "ScreenSaver.h"
#include "SdlScreen.h"
#include "SelfPath.h"
#include "SingleInstance.h"
#include "Sound.h"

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

  const lv::runtime::SingleInstance instance;
  if (instance.AnotherIsRunning()) return 0;

  try {
    lv::runtime::SdlScreen screen;
    lv::runtime::SdlSound sound;
    std::thread(PostCloseOnSignals, signals).detach();

    lv::runtime::TScreenSaver saver{screen, sound, {}, {}};
    saver.Show.File = lv::runtime::ShowFileReader(lv::platform::OwnExecutablePath());
    saver.Show.PayloadOffset = lv::runtime::PayloadOffset();
    lv::runtime::RunScreenSaver(saver);
    sound.Stop();  // before the sound data go away with the show
  } catch (const std::exception&) {
    // Out of memory or threads: the show ends as after any other failure.
  }
  return 0;
}
