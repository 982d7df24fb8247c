// Unix sockets in the abstract namespace ("\0name"): a name belongs to the socket bound to it
// for as long as that socket is open, and the kernel frees it when its process ends, so a
// killed program leaves nothing stale. The runtime's single-instance keys and the idle
// watcher's key are such names.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace lv::platform {

// Fills address with the abstract name (at most 106 bytes) and returns its length for bind()
// and connect().
socklen_t AbstractSocketAddress(const std::string& name, sockaddr_un& address);

}  // namespace lv::platform
