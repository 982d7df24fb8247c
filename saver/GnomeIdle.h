// GNOME's idle source, on Wayland and on X11 alike: mutter's idle monitor on the session bus
// (org.gnome.Mutter.IdleMonitor), told through watches that mutter fires itself, so nothing
// polls. Mutter's idle time leaves gnome-session's inhibitors out: the watcher follows those for
// every session (SessionManagerInhibits.h).
#pragma once

#include <memory>

#include "saver/IdleSource.h"

namespace lv::saver {

// Null when the session has no bus, or no org.gnome.Mutter.IdleMonitor on it.
std::unique_ptr<IdleSource> MakeGnomeIdle(const SessionServices& services);

}  // namespace lv::saver
