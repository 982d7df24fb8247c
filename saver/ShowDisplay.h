// What keeps a show from coming in this session although the watcher runs: the show needs an
// X display for its window (on a Wayland session, the desktop's Xwayland), and an X server
// whose own screen saver is off ("xset s off", which many .xinitrc files and screen savers
// leave behind) counts as idle inhibited. The watcher says these once in its log, --status and
// the settings window name them.
#pragma once

#include <string>

namespace lv::saver {

// Why a show started now could not open its window on $DISPLAY; empty when it can.
std::string ShowDisplayProblem();

// A message when the X server of $DISPLAY has its screen saver off; empty otherwise (on, or
// no X server).
std::string ServerSaverOff();

}  // namespace lv::saver
