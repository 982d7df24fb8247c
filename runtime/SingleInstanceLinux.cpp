#include "runtime/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "runtime/Names.h"

namespace lv::runtime {

SingleInstance::SingleInstance() {
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  const std::string name = std::string(kWindowClass) + "-" + std::to_string(::getuid());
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
