// The shell's "install" verb on Linux: makes a show file the user's screen saver where the
// desktop runs a screen-saver daemon that starts external programs.
#pragma once

#include <string>

namespace lv::platform {

void InstallScreenSaver(const std::string& showFile);

}  // namespace lv::platform
