// The running executable's path on Linux: /proc/self/exe.
#include <unistd.h>

#include <climits>

#include "platform/System.h"

namespace lv::platform {

std::string OwnExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace lv::platform
