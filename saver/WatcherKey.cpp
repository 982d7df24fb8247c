#include "saver/WatcherKey.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include "platform/linux/AbstractSocket.h"
#include "platform/linux/Shell.h"
#include "saver/SaverSettings.h"

namespace lv::saver {
namespace {

constexpr char kQuit[] = "quit\n";
constexpr char kReload[] = "reload\n";
constexpr char kTaken[] = "ok\n";
constexpr char kNotTaken[] = "failed: ";
constexpr std::size_t kLongestRequest = 16;
constexpr auto kStep = std::chrono::milliseconds(20);
// A watcher reads the settings file and re-arms its idle source before it answers.
constexpr timeval kAnswerWait{10, 0};

// The key's address in the abstract namespace, and its length.
socklen_t KeyAddress(sockaddr_un& address) {
  return platform::AbstractSocketAddress(
      "LumivaneSaver-" + std::to_string(::getuid()) + "-" +
          std::to_string(std::hash<std::string>()(SettingsPath())),
      address);
}

// The user id of a connected socket's peer; nothing when it cannot be read.
std::optional<uid_t> PeerUid(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return std::nullopt;
  return peer.uid;
}

// The user id of the process that holds the key, through a connection to it; nothing when no
// process holds it. The socket stays open in *connected when that is given.
std::optional<uid_t> KeyHolder(int* connected = nullptr) {
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return std::nullopt;
  sockaddr_un address;
  const socklen_t length = KeyAddress(address);
  std::optional<uid_t> holder;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0)
    holder = PeerUid(socket);
  if (holder && connected != nullptr) {
    *connected = socket;
  } else {
    ::close(socket);
  }
  return holder;
}

// A socket connected to the running watcher; -1 when none runs. Abstract names have no
// permissions, so any user may take this user's name: only a holder of this user's own id is
// this user's watcher.
int ConnectToWatcher() {
  int socket = -1;
  const auto holder = KeyHolder(&socket);
  if (holder == ::getuid()) return socket;
  if (socket >= 0) ::close(socket);
  return -1;
}

// Waits until done() or the timeout has passed; done()'s last answer.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kStep);
  }
  return true;
}

}  // namespace

WatcherKey::WatcherKey() {
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) return;
  sockaddr_un address;
  const socklen_t length = KeyAddress(address);
  if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      ::listen(socket_, 8) != 0) {
    ::close(socket_);
    socket_ = -1;
  }
}

WatcherKey::~WatcherKey() {
  if (asker_ >= 0) ::close(asker_);
  if (socket_ >= 0) ::close(socket_);
}

WatcherRequest WatcherKey::TakeRequest() {
  const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return WatcherRequest::None;
  // Abstract names have no permissions: only the user's own processes are listened to.
  std::string request;
  if (PeerUid(client) == ::getuid()) {
    timeval wait{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char c = 0;
    while (request.size() < kLongestRequest && ::recv(client, &c, 1, 0) == 1) {
      request += c;
      if (c == '\n') break;
    }
  }
  if (request == kReload) {
    if (asker_ >= 0) ::close(asker_);
    asker_ = client;
    return WatcherRequest::Reload;
  }
  ::close(client);
  return request == kQuit ? WatcherRequest::Quit : WatcherRequest::None;
}

bool WatcherKey::Answer(const std::string& failure) {
  if (asker_ < 0) return false;
  const std::string answer = failure.empty() ? kTaken : kNotTaken + failure + "\n";
  const bool told = ::send(asker_, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
                    static_cast<ssize_t>(answer.size());
  ::close(asker_);
  asker_ = -1;
  return told;
}

bool WatcherRuns() {
  const int socket = ConnectToWatcher();
  if (socket < 0) return false;
  ::close(socket);
  return true;
}

bool StopWatcher(std::chrono::milliseconds timeout) {
  const int socket = ConnectToWatcher();
  if (socket < 0) return true;
  const bool asked = ::send(socket, kQuit, sizeof kQuit - 1, MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(sizeof kQuit - 1);
  ::close(socket);
  return asked && WaitUntil([] { return !WatcherRuns(); }, timeout);
}

ReloadAnswer ReloadWatcher() {
  const int socket = ConnectToWatcher();
  if (socket < 0) return {};
  ReloadAnswer answer{true, false, {}};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kAnswerWait, sizeof kAnswerWait);
  std::string text;
  if (::send(socket, kReload, sizeof kReload - 1, MSG_NOSIGNAL) ==
      static_cast<ssize_t>(sizeof kReload - 1)) {
    char buffer[512];
    ssize_t got = 0;
    while (text.size() < 4096 && (got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
      text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(socket);
  if (text == kTaken) {
    answer.Answered = true;
  } else if (text.starts_with(kNotTaken) && text.ends_with('\n')) {
    answer.Answered = true;
    answer.Failure = text.substr(sizeof kNotTaken - 1, text.size() - sizeof kNotTaken);
  }
  return answer;
}

std::string KeyTakenByOther() {
  const auto holder = KeyHolder();
  if (!holder || *holder == ::getuid()) return {};
  return "A process of another user (uid " + std::to_string(*holder) +
         ") holds the watcher's name, so no watcher of yours can run until it ends";
}

std::string StartWatcher(const std::string& program) {
  if (!platform::SpawnDetached({program}))
    return "The watcher " + program + " could not be started";
  if (!WaitUntil(WatcherRuns, std::chrono::seconds(5))) {
    if (std::string taken = KeyTakenByOther(); !taken.empty()) return taken;
    return "The watcher " + program + " ended at once: it found no idle source in this session";
  }
  return {};
}

}  // namespace lv::saver
