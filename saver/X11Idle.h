// The idle source of any other X11 session: the X server's own idle time, the SYNC extension's
// IDLETIME counter, watched through two alarms the server fires itself (one when the idle time
// reaches the wait, one when input sets it back), so nothing polls. Idle counts as inhibited
// while the X server's screen saver is disabled (xset s off) or suspended (XScreenSaverSuspend,
// as video players call it), asked when the wait has passed. Such a session has no desktop
// daemon, so the watcher answers org.freedesktop.ScreenSaver itself where nobody does
// (ScreenSaverInhibits.h).
#pragma once

#include <memory>

#include "saver/IdleSource.h"

namespace lv::saver {

// Null when $DISPLAY cannot be opened or its server has no IDLETIME counter.
std::unique_ptr<IdleSource> MakeX11Idle(const SessionServices& services);

}  // namespace lv::saver
