// The XDG autostart entry that starts the watcher at each login:
// $XDG_CONFIG_HOME/autostart/lumivane-saver.desktop, running lvsaver from the install folder;
// its TryExec names the same program, so the desktop skips the entry once the program is gone
// (the Debian package removed, say).
#pragma once

#include <optional>
#include <string>

namespace lv::saver {

std::string AutostartPath();
// The entry's text for the watcher program at path; nothing when the path cannot be written
// into a desktop entry (it holds a line break or another control character).
std::optional<std::string> AutostartEntry(const std::string& program);
// Writes the entry whole or not at all; a message naming the file when it failed, else empty.
std::string WriteAutostart(const std::string& program);
// Removes the entry; a message naming the file when it is left, else empty.
std::string RemoveAutostart();

}  // namespace lv::saver
