#include "platform/linux/UserKey.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "platform/ErrorText.h"
#include "platform/linux/UserDirs.h"

namespace lv::platform {
namespace {

// The user's key folder, opened, when it is the user's own and closed to everyone else; -1
// with the reason in problem otherwise. With create, a missing folder is made (mode 0700);
// without, a missing folder is -1 with no problem: no key is held there.
int OpenKeyFolder(bool create, std::string& problem) {
  const std::string path = UserRunFolder();
  if (create && !EnsurePrivateFolder(path)) {
    problem = "the folder " + path + " could not be made";
    return -1;
  }
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    if (create || errno != ENOENT) problem = "the folder " + path + ": " + ErrorText(errno);
    return -1;
  }
  struct stat status {};
  if (::fstat(folder, &status) != 0) {
    problem = "the folder " + path + ": " + ErrorText(errno);
  } else if (status.st_uid != ::geteuid()) {
    problem = "the folder " + path + " belongs to another user (uid " +
              std::to_string(status.st_uid) + ")";
  } else if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    problem = "the folder " + path + " is open to other users (mode " + mode + ")";
  }
  if (problem.empty()) return folder;
  ::close(folder);
  return -1;
}

// The whole file, for locks.
flock WholeFile(short type) {
  flock whole{};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return whole;
}

// True when the open file is the one the name in folder names now.
bool StillNamed(int file, int folder, const std::string& name) {
  struct stat open {
  }, named{};
  return ::fstat(file, &open) == 0 &&
         ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The address of the socket file name in the opened folder, reached through the folder's
// descriptor, so a long folder path fits and the folder checked is the folder used; its
// length, or 0 when it does not fit.
socklen_t SocketAddress(int folder, const std::string& name, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const int size = std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s",
                                 folder, name.c_str());
  if (size < 0 || static_cast<std::size_t>(size) >= sizeof address.sun_path) return 0;
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + size + 1);
}

std::string LockName(const std::string& name) {
  return name + ".lock";
}

std::string SocketName(const std::string& name) {
  return name + ".socket";
}

}  // namespace

UserKey::UserKey(std::string name) : name_(std::move(name)) {
  folder_ = OpenKeyFolder(true, problem_);
  if (folder_ < 0) return;
  const std::string file = LockName(name_);
  // A holder that lets go removes the file: a taker that locked the file just before that
  // holds nothing and tries again with the file now under the name.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const int lock =
        ::openat(folder_, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
      problem_ = "the key " + file + ": " + ErrorText(errno);
      return;
    }
    const flock whole = WholeFile(F_WRLCK);
    if (::fcntl(lock, F_OFD_SETLK, &whole) != 0) {
      const int error = errno;
      ::close(lock);
      if (error == EAGAIN || error == EACCES) {
        taken_ = true;
      } else {
        problem_ = "the key " + file + ": " + ErrorText(error);
      }
      return;
    }
    if (StillNamed(lock, folder_, file)) {
      lock_ = lock;
      return;
    }
    ::close(lock);
  }
  problem_ = "the key " + file + " keeps changing hands";
}

UserKey::~UserKey() {
  if (socket_ >= 0) {
    ::unlinkat(folder_, SocketName(name_).c_str(), 0);
    ::close(socket_);
  }
  if (lock_ >= 0) {
    // Removed while still locked, so no taker can lock this file after it has gone.
    ::unlinkat(folder_, LockName(name_).c_str(), 0);
    ::close(lock_);
  }
  if (folder_ >= 0) ::close(folder_);
}

int UserKey::Listen() {
  if (socket_ >= 0 || lock_ < 0) return socket_;
  const std::string file = SocketName(name_);
  // What lies there was left by a holder that was killed: only the holder binds the name.
  if (::unlinkat(folder_, file.c_str(), 0) != 0 && errno != ENOENT) return -1;
  sockaddr_un address;
  const socklen_t length = SocketAddress(folder_, file, address);
  if (length == 0) return -1;
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) return -1;
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(socket_, 8) != 0) {
    ::unlinkat(folder_, file.c_str(), 0);
    ::close(socket_);
    socket_ = -1;
  }
  return socket_;
}

bool UserKeyHeld(const std::string& name) {
  std::string problem;
  const int folder = OpenKeyFolder(false, problem);
  if (folder < 0) return false;
  const int lock = ::openat(folder, LockName(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  ::close(folder);
  if (lock < 0) return false;
  flock query = WholeFile(F_WRLCK);
  const bool held = ::fcntl(lock, F_OFD_GETLK, &query) == 0 && query.l_type != F_UNLCK;
  ::close(lock);
  return held;
}

int ConnectToUserKey(const std::string& name) {
  std::string problem;
  const int folder = OpenKeyFolder(false, problem);
  if (folder < 0) return -1;
  sockaddr_un address;
  const socklen_t length = SocketAddress(folder, SocketName(name), address);
  int socket = length == 0 ? -1 : ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // A Unix socket connects at once or fails (EAGAIN when the holder's backlog is full); once
  // connected it blocks, as its user's timeouts expect.
  if (socket >= 0 && (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
                      ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) & ~O_NONBLOCK) != 0)) {
    ::close(socket);
    socket = -1;
  }
  ::close(folder);
  return socket;
}

std::string UserKeyProblem() {
  std::string problem;
  const int folder = OpenKeyFolder(false, problem);
  if (folder >= 0) ::close(folder);
  return problem;
}

}  // namespace lv::platform
