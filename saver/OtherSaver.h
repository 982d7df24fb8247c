// xscreensaver, where it runs, is the session's screen saver: Install hands it the show as
// before, and the watcher starts none of its own.
#pragma once

namespace lv::saver {

// True when xscreensaver runs on $DISPLAY: a top-level window there carries its
// _SCREENSAVER_VERSION property.
bool XScreenSaverRuns();

}  // namespace lv::saver
