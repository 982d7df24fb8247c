// The idle source of the session the watcher runs in: GNOME's where org.gnome.Mutter.IdleMonitor
// is on the session bus (GNOME on Wayland and on X11), else Wayland's ext-idle-notify-v1 where
// WAYLAND_DISPLAY names a compositor that offers it (KDE Plasma and others), else the X
// server's idle time on $DISPLAY.
#pragma once

#include <memory>

#include "saver/IdleSource.h"

namespace lv::saver {

// Null when the session offers none of them.
std::unique_ptr<IdleSource> ChooseIdleSource(const SessionServices& services);

}  // namespace lv::saver
