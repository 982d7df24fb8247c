// The monitors of an X screen as the desktops see them: the RandR 1.5 monitors the server
// reports (what `xrandr --listmonitors` prints), else the Xinerama heads. libXrandr and
// libXinerama are loaded at run time, as SDL loads the X libraries, so the runtime needs
// neither to start.
#pragma once

#include <vector>

#include "runtime/Screen.h"

namespace lv::runtime {

// The monitors of the default screen of `display` (an Xlib Display*), in root window
// coordinates; empty when neither extension answers.
std::vector<TRect> XMonitors(void* display);

}  // namespace lv::runtime
