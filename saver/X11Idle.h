// The idle source of any other X11 session: the X server's own idle time, the SYNC extension's
// IDLETIME counter, watched through two alarms the server fires itself (one when the idle time
// reaches the wait, one when input sets it back), so nothing polls. Idle counts as inhibited
// while the X server's screen saver is disabled or suspended (XScreenSaverSuspend, as video
// players call it) and while a program holds an org.freedesktop.ScreenSaver inhibition that
// the watcher keeps where the session has no owner of that name (X11Inhibitors.h).
#pragma once

#include <memory>

#include "saver/IdleSource.h"

namespace lv::saver {

// Null when $DISPLAY cannot be opened or its server has no IDLETIME counter.
std::unique_ptr<IdleSource> MakeX11Idle(const SessionServices& services);

}  // namespace lv::saver
