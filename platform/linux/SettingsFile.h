// A user's own settings file (a dot file in the home folder), read without ever waiting on
// something that is not a file, and replaced whole without writing through a link planted
// beside it.
#pragma once

#include <string>
#include <string_view>

namespace lv::platform {

// Reads the file at path (a symbolic link there is followed) into text, and its permission
// bits into mode: its first limit bytes, no more, so a huge file costs no more than that. A
// missing file reads as empty and leaves mode as it is. Anything that is not a regular file (a
// folder, a FIFO, a device) is refused without being waited on. Returns a message naming the
// file when it could not be read; empty when it was.
std::string ReadSettingsFile(const std::string& path, std::string& text, unsigned& mode,
                             std::size_t limit = std::string::npos);

// The file that replacing path must replace: path itself, or, where path is a symbolic link
// (as dotfile managers make), the file it leads to, so that the link stays. A message when
// the link leads nowhere or cannot be followed; empty otherwise.
std::string ReplacedFile(const std::string& path, std::string& target);

// Replaces the file at path with text, with the permission bits mode. A read-only file (its
// owner's write bit clear, or one this user may not write) is refused, root or not. The text
// goes into a new file created beside it under a fresh name (never an existing one, so a link
// planted there is not followed), which is synced and renamed over path: the old file stays
// whole until the new one is complete. Returns a message naming the file when it failed
// (nothing is left behind then); empty when it was replaced.
std::string ReplaceSettingsFile(const std::string& path, std::string_view text, unsigned mode);

// Removes the file at path (a symbolic link there, not what it leads to). A message naming the
// file when it is left; empty when it is gone (or was never there).
std::string RemoveSettingsFile(const std::string& path);

}  // namespace lv::platform
