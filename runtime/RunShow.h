// The one start of both runtimes. Each program's entry does only what is its system's own
// (signals on Linux; the preview start and the DPI call on Windows) and calls StartShow with
// its system's screen and sound output.
#pragma once

#include <exception>

#include "runtime/Screen.h"
#include "runtime/SingleInstance.h"
#include "runtime/SoundOutput.h"

namespace lv::runtime {

// Runs the show behind the running program's own bytes on screen with sound, to its end.
void RunShow(Screen& screen, SoundOutput& sound);

// Unless another show runs, makes the system's screen (from screenArgs) and sound output,
// calls started(), and runs the show on them; silent where another show holds the sound
// (SingleInstance::ClaimSound). Whatever fails ends the show quietly: the result, the
// process's exit code, is always 0.
template <class SystemScreen, class SystemSound, class Started, class... ScreenArgs>
int StartShow(Started started, ScreenArgs... screenArgs) {
  SingleInstance instance;
  if (instance.AnotherIsRunning()) return 0;
  try {
    SystemScreen screen(screenArgs...);
    SystemSound sound;
    NoSound silent;
    started();
    RunShow(screen, instance.ClaimSound() ? static_cast<SoundOutput&>(sound) : silent);
  } catch (const std::exception&) {
    // Out of memory or threads: the show ends as after any other failure.
  }
  return 0;
}

}  // namespace lv::runtime
