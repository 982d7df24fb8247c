#include "platform/linux/AbstractSocket.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lv::platform {

socklen_t AbstractSocketAddress(const std::string& name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The name starts after a leading zero byte.
  const std::size_t size = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), size);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
}

}  // namespace lv::platform
