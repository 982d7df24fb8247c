// The X window that a screen-saver daemon hands the screen savers it starts, in
// XSCREENSAVER_WINDOW ("0x60000c"): the show draws into it instead of a window of its own.
#pragma once

#include <cstdint>

namespace lv::runtime {

// The window's id; 0 when the show was started any other way.
std::uintptr_t DaemonWindow();

}  // namespace lv::runtime
