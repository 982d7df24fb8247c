// Per-user keys: a name that one process of a user holds at a time, that no other user can
// take, block or even reach. The runtime's single-instance and sound keys and the idle
// watcher's key are such keys.
//
// A key is a lock on the file "<name>.lock" in the user's own folder (UserRunFolder():
// $XDG_RUNTIME_DIR/lumivane, else $XDG_CACHE_HOME/lumivane), held through an open file
// description (F_OFD_SETLK), which the kernel drops when its holder ends however it ends: a
// killed program leaves at most a file nobody holds, which the next taker takes over. The
// folder is used only while it is the user's own and closed to everyone else (mode 0700), so
// another user can neither hold a key nor hold a file open to block one. The holder removes
// the file when it lets go; a taker checks that the file it locked is still the one under the
// name, so two starters never both hold a key.
//
// A key may carry a request socket, "<name>.socket" beside its lock, on which its holder
// listens: only the holder binds it (after removing one a killed holder left), and a
// connection to it never waits (a holder that does not accept is no holder to talk to).
#pragma once

#include <string>

namespace lv::platform {

class UserKey {
 public:
  explicit UserKey(std::string name);  // takes the key if it is free
  ~UserKey();
  UserKey(const UserKey&) = delete;
  UserKey& operator=(const UserKey&) = delete;

  bool Held() const { return lock_ >= 0; }
  // True when another process of this user holds the key.
  bool Taken() const { return taken_; }
  // Why the key could not be had when it is neither held nor taken (the folder is another
  // user's, open to others, or could not be made); empty otherwise.
  const std::string& Problem() const { return problem_; }

  // The key's request socket, listening and non-blocking, made at the first call; -1 when the
  // key is not held or the socket cannot be made.
  int Listen();

 private:
  std::string name_;
  int folder_ = -1;
  int lock_ = -1;
  int socket_ = -1;
  bool taken_ = false;
  std::string problem_;
};

// True when a process of this user holds the key.
bool UserKeyHeld(const std::string& name);

// A socket connected to the key's request socket, made without waiting; -1 when no holder
// listens there or its backlog is full. Once connected the socket blocks: its reads and writes
// need timeouts of their own.
int ConnectToUserKey(const std::string& name);

// Why no key of this user can be had: the folder's problem, as UserKey::Problem() says it;
// empty when keys can be had.
std::string UserKeyProblem();

}  // namespace lv::platform
