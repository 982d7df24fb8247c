// The arguments with which Windows starts a screen saver: "/s" to run it, "/c" (or "/c:HANDLE")
// for its settings, owned by the settings dialog, and "/p HANDLE" (or "/p:HANDLE") to draw it
// into the small preview monitor of the screen-saver settings. Letters in any case, "-" for
// "/". The Linux runtime reads no arguments.
#pragma once

#include <cstdint>

namespace lv::runtime {

enum class TStartKind {
  Show,       // the full-screen show: "/s", no argument, anything else
  Preview,    // draw into the window Window
  Configure,  // the settings, owned by Window (or by no window)
};

struct TStart {
  TStartKind Kind = TStartKind::Show;
  std::uintptr_t Window = 0;  // the handle given, in decimal; 0 when none or not a number
};

TStart ReadStartArgs(int argc, const char* const* argv);

}  // namespace lv::runtime
