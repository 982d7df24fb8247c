// The names Lumivane's keys once had: abstract Unix sockets built from the uid, which anyone
// can read in /proc/net/unix and any user can bind. Tests hold them as another user would, to
// show that nothing of the user's is taken or kept waiting by them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lv::testing {

// The runtime's single-instance and sound names and the watcher's name for the settings file
// at settingsPath, as they were for the user uid.
std::vector<std::string> OldKeyNames(uid_t uid, const std::string& settingsPath);

// Binds the abstract name and listens on it without ever accepting, its backlog filled, so a
// blocking connect to it would wait for ever. The sockets stay open for the life of the
// process; false when the name could not be held so.
bool HoldAbstractName(const std::string& name);

}  // namespace lv::testing
