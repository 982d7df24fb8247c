#include "runtime/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "runtime/DaemonWindow.h"
#include "runtime/Names.h"

namespace lv::runtime {

SingleInstance::SingleInstance() {
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  // Under a daemon, which starts one show per monitor in windows of its own, the rule holds
  // per window: "\0<class>-<uid>-<window>".
  std::string name = std::string(kWindowClass) + "-" + std::to_string(::getuid());
  if (const std::uintptr_t window = DaemonWindow(); window != 0)
    name.append("-").append(std::to_string(window));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Abstract namespace: the name starts after a leading zero byte.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0)
    taken_ = errno == EADDRINUSE;
}

SingleInstance::~SingleInstance() {
  if (socket_ >= 0) ::close(socket_);
}

}  // namespace lv::runtime
