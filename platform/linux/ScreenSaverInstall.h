// The shell's "install" verb on Linux: makes a show file the user's screen saver where the
// desktop runs a screen-saver daemon that starts external programs. That daemon is
// xscreensaver: the show goes into the programs list of ~/.xscreensaver and is selected as
// the one screen saver to run. Without xscreensaver on the PATH nothing happens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lv::platform {

// Returns a message for the user when the settings file was left as it was because it could
// not be changed (it is not a regular file, could not be read or written); nothing when the
// show was installed or there was nothing to do.
std::optional<std::string> InstallScreenSaver(const std::string& showFile);

// The text of an ~/.xscreensaver file (empty for none) with the show at the absolute path
// showFile in its programs list, once, and selected in mode "one" (every "mode" and
// "selected" line, where the file holds one twice); every other line stays as it was. Nothing when
// the path cannot be written into that file (it holds a control character or a backslash).
std::optional<std::string> SelectShowInXScreenSaverPrefs(std::string_view prefs,
                                                         const std::string& showFile);

}  // namespace lv::platform
