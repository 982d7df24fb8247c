// One watcher per user and settings file: the watcher holds the user key
// "LumivaneSaver-<hash of the settings file's path>" (platform/linux/UserKey.h) for its whole
// life, so a test's scratch settings never meet the user's own watcher, and takes requests on
// the key's socket. The key lives in the user's own folder, which no other user can reach, and
// the kernel lets go of it when the watcher ends, so a killed watcher leaves nothing stale. A
// second watcher finds the key held and ends at once. Install hands the running watcher new
// settings by asking it to take the settings file as it is now ("reload") and reads its
// answer; Uninstall stops it by asking it to quit ("quit"). No call here waits on a watcher
// that does not answer longer than its timeout.
#pragma once

#include <chrono>
#include <string>

#include "platform/linux/UserKey.h"

namespace lv::saver {

enum class WatcherRequest {
  None,    // nothing asked, or not by a process of this user
  Quit,    // to end
  Reload,  // to take the settings file as it is now, answered through Answer
};

class WatcherKey {
 public:
  WatcherKey();  // takes the key if it is free
  ~WatcherKey();
  WatcherKey(const WatcherKey&) = delete;
  WatcherKey& operator=(const WatcherKey&) = delete;

  // True when this process holds the key and listens on its socket.
  bool Held() const { return socket_ >= 0; }
  // Why no watcher of this user can run (see WatcherKeyProblem()); empty when the key is held
  // or another watcher of this user holds it.
  std::string Problem() const;
  // The listening socket, readable when a request waits.
  int Fd() const { return socket_; }
  // Takes one waiting request of a process of this user.
  WatcherRequest TakeRequest();
  // Answers the Reload taken last: failure empty when the settings were taken, else why not.
  // False when the asker could not be told (it has gone).
  bool Answer(const std::string& failure);

 private:
  platform::UserKey key_;
  int socket_ = -1;
  int asker_ = -1;  // the connection of the Reload not yet answered
};

// True when a watcher of this user runs (a process of this user holds the key).
bool WatcherRuns();
// A message when no watcher of this user can run (the key's folder is another user's, or open
// to others); empty otherwise.
std::string WatcherKeyProblem();
// Asks the running watcher, if any, to quit and waits until it has ended (up to timeout).
// False when one still runs then.
bool StopWatcher(std::chrono::milliseconds timeout = std::chrono::seconds(5));
struct ReloadAnswer {
  bool Runs = false;      // a watcher of this user runs
  bool Answered = false;  // it answered (a watcher older than this request only hangs up)
  std::string Failure;    // why it did not take the settings; empty when it did
};
// Asks the running watcher, if any, to take the settings file as it is now, and waits for its
// answer.
ReloadAnswer ReloadWatcher();
// Starts the watcher program as a detached process and waits until it holds the key. A
// message when it could not be started or ended before it took the key; empty once it runs.
std::string StartWatcher(const std::string& program);

}  // namespace lv::saver
