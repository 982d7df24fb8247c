// The system's part of ShellExecute (System.h): runs the verb for real. Each system's shell
// file implements it; platform/Shell.cpp calls it unless a test has set a handler.
#pragma once

#include <string>

#include "platform/System.h"

namespace lv::platform {

bool RunShellVerb(ShellVerb verb, const std::string& path, const std::string& workdir);

}  // namespace lv::platform
