#include "runtime/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/linux/AbstractSocket.h"
#include "runtime/Names.h"
#include "runtime/linux/DaemonWindow.h"

namespace lv::runtime {

namespace {

// The key "\0<class>-<what>" with the user's id: what, then the uid.
std::string KeyName(const std::string& what) {
  return std::string(kWindowClass) + "-" + what + std::to_string(::getuid());
}

// Binds a socket to the abstract name and returns it, held until it is closed; -1 when the
// name is not free (taken is then true where another process holds it) or no socket can be
// had.
int TakeKey(const std::string& name, bool& taken) {
  taken = false;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return -1;
  sockaddr_un address;
  const socklen_t length = platform::AbstractSocketAddress(name, address);
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0) return socket;
  taken = errno == EADDRINUSE;
  ::close(socket);
  return -1;
}

}  // namespace

SingleInstance::SingleInstance() {
  // Under a daemon, which starts one show per monitor in windows of its own, the rule holds
  // per window: "\0<class>-<uid>-<window>".
  std::string name = KeyName("");
  if (const std::uintptr_t window = DaemonWindow(); window != 0)
    name.append("-").append(std::to_string(window));
  socket_ = TakeKey(name, taken_);
}

SingleInstance::~SingleInstance() {
  if (socket_ >= 0) ::close(socket_);
  if (soundSocket_ >= 0) ::close(soundSocket_);
}

bool SingleInstance::ClaimSound() {
  if (soundSocket_ < 0) {
    bool taken = false;
    soundSocket_ = TakeKey(KeyName("sound-"), taken);
  }
  return soundSocket_ >= 0;
}

}  // namespace lv::runtime
