/*
 * Builds abstract socket names and occupies one: it binds a listener, then connects to it until
 * its queue is full.
 */
#include "tests/support/OldKeys.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>

namespace lv::testing {

std::vector<std::string> OldKeyNames(uid_t uid, const std::string& settingsPath) {
  const std::string id = std::to_string(uid);
  return {"LumivaneSS-" + id, "LumivaneSS-sound-" + id,
          "LumivaneSaver-" + id + "-" + std::to_string(std::hash<std::string>()(settingsPath))};
}

bool HoldAbstractName(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The leading zero byte marks the name as abstract and takes one byte of sun_path.
  if (name.size() + 1 > sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  // Ends at the last byte of the name, since trailing zeros would count as part of it.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0 || ::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(socket, 0) != 0)
    return false;
  // EAGAIN means the queue is full; another error, or sixteen successful connects, counts as
  // failure.
  for (int i = 0; i < 16; ++i) {
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (client < 0) return false;
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), length) != 0)
      return errno == EAGAIN;
  }
  return false;
}

}  // namespace lv::testing
