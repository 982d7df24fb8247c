// The idle source of Wayland compositors other than GNOME's (KDE Plasma's kwin and others):
// ext-idle-notify-v1, whose notices honour the compositor's idle inhibitors (a video
// playing). The connection to the compositor is one more file on the watcher's event loop.
#pragma once

#include <memory>

#include "saver/IdleSource.h"

namespace lv::saver {

// Null when the session names no Wayland display (WAYLAND_DISPLAY), the connection fails, or
// the compositor offers no ext_idle_notifier_v1 or no seat.
std::unique_ptr<IdleSource> MakeWaylandIdle(const SessionServices& services);

}  // namespace lv::saver
