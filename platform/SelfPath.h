// Where the running program lives.
#pragma once

#include <string>

namespace lv::platform {

// Full path of the running executable (from /proc/self/exe); empty if it cannot be read.
std::string OwnExecutablePath();
// The folder part of the running executable's path, ending in '/': the install folder,
// where the runtime file, the link files and the licence page are found by bare name.
std::string InstallFolder();

// Test seam: a test program, which lives beside its build files, points InstallFolder() at
// a built install folder (ending in '/'); an empty folder gives the executable's own again.
void UseInstallFolder(std::string folder);

}  // namespace lv::platform
