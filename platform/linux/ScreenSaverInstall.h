// The shell's "install" verb on Linux: makes a show file the user's screen saver where the
// desktop runs a screen-saver daemon that starts a user's own programs. That daemon is
// xscreensaver: the show goes into the programs list of ~/.xscreensaver and is selected as
// the one screen saver to run. GNOME and KDE Plasma have no daemon that starts external
// programs. MATE's and Xfce's daemons (mate-screensaver, xfce4-screensaver) do list entries
// from ~/.local/share/applications/screensavers/, but start an entry only when its program
// lies in one of their own system folders (/usr/lib/xscreensaver and the like), which a user
// cannot write: an entry for a show would be listed and then leave the screen black, so
// none is written there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lv::platform {

// Returns a message for the user when the show was not installed: xscreensaver is not on the
// PATH, or the settings file was left as it was because it could not be changed (it is not a
// regular file, is a symbolic link that leads nowhere, is read-only, could not be read or
// written). Where ~/.xscreensaver is a symbolic link, the file it leads to is changed and the
// link stays; the message then names that file. Nothing when the show was installed in
// ~/.xscreensaver itself, was already selected, or the show file does not exist.
std::optional<std::string> InstallScreenSaver(const std::string& showFile);

// The text of an ~/.xscreensaver file (empty for none) with the show at the absolute path
// showFile in its programs list, once, and selected in mode "one" (every "mode" and
// "selected" line, where the file holds one twice); every other line stays as it was, byte
// for byte, and each line keeps its own end ("\n" or "\r\n"); added lines take the file's.
// Only the programs list's continued lines end in "\n" whatever the file's ends, as
// xscreensaver reads no continuation before "\r\n". Nothing when the path cannot be written
// into that file (it holds a control character or a backslash).
std::optional<std::string> SelectShowInXScreenSaverPrefs(std::string_view prefs,
                                                         const std::string& showFile);

}  // namespace lv::platform
