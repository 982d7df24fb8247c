#include "saver/WatcherKey.h"

#include <sys/socket.h>
#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include <functional>
#include <string_view>
#include <thread>

#include "platform/linux/Shell.h"
#include "saver/SaverSettings.h"

namespace lv::saver {
namespace {

constexpr std::string_view kQuit = "quit\n";
constexpr std::string_view kReload = "reload\n";
constexpr std::string_view kTaken = "ok\n";
constexpr std::string_view kNotTaken = "failed: ";
constexpr std::size_t kLongestRequest = 16;
constexpr auto kStep = std::chrono::milliseconds(20);
// A watcher that has just taken the key listens a moment later.
constexpr auto kListenWait = std::chrono::seconds(1);
// A watcher reads the settings file and re-arms its idle source before it answers.
constexpr timeval kAnswerWait{10, 0};

// The key's name: one per settings file.
std::string KeyName() {
  return "LumivaneSaver-" + std::to_string(std::hash<std::string>()(SettingsPath()));
}

// True when the connected socket's peer is a process of this user.
bool PeerIsThisUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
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

// A socket connected to the running watcher; -1 when none runs, or it does not take the
// connection within a second (the connection itself never waits).
int ConnectToWatcher() {
  int socket = -1;
  WaitUntil(
      [&socket] {
        socket = platform::ConnectToUserKey(KeyName());
        return socket >= 0 || !WatcherRuns();
      },
      kListenWait);
  return socket;
}

// Sends the whole request on a fresh connection, whose buffer takes it without waiting.
bool Send(int socket, std::string_view request) {
  return ::send(socket, request.data(), request.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
         static_cast<ssize_t>(request.size());
}

}  // namespace

WatcherKey::WatcherKey() : key_(KeyName()) {
  socket_ = key_.Listen();
}

WatcherKey::~WatcherKey() {
  if (asker_ >= 0) ::close(asker_);
}

std::string WatcherKey::Problem() const {
  if (!key_.Problem().empty()) return "No watcher of yours can run: " + key_.Problem();
  if (key_.Held() && socket_ < 0)
    return "No watcher of yours can run: its socket could not be made";
  return {};
}

WatcherRequest WatcherKey::TakeRequest() {
  const int client = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return WatcherRequest::None;
  // Only the user's own processes reach the key's folder; root's are not listened to either.
  std::string request;
  if (PeerIsThisUser(client)) {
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
  const std::string answer =
      failure.empty() ? std::string(kTaken) : std::string(kNotTaken) + failure + "\n";
  const bool told = Send(asker_, answer);
  ::close(asker_);
  asker_ = -1;
  return told;
}

bool WatcherRuns() {
  return platform::UserKeyHeld(KeyName());
}

std::string WatcherKeyProblem() {
  const std::string problem = platform::UserKeyProblem();
  return problem.empty() ? problem : "No watcher of yours can run: " + problem;
}

bool StopWatcher(std::chrono::milliseconds timeout) {
  const int socket = ConnectToWatcher();
  if (socket < 0) return !WatcherRuns();
  const bool asked = Send(socket, kQuit);
  ::close(socket);
  return asked && WaitUntil([] { return !WatcherRuns(); }, timeout);
}

ReloadAnswer ReloadWatcher() {
  const int socket = ConnectToWatcher();
  if (socket < 0) return {WatcherRuns(), false, {}};
  ReloadAnswer answer{true, false, {}};
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kAnswerWait, sizeof kAnswerWait);
  std::string text;
  if (Send(socket, kReload)) {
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
    answer.Failure = text.substr(kNotTaken.size(), text.size() - kNotTaken.size() - 1);
  }
  return answer;
}

std::string StartWatcher(const std::string& program) {
  if (std::string problem = WatcherKeyProblem(); !problem.empty()) return problem;
  // It keeps none of its starter's files: its messages go to the journal (or nowhere where
  // there is none), as a watcher's started at login do.
  const int journal = sd_journal_stream_fd("lvsaver", LOG_INFO, 0);
  const bool started = platform::SpawnDaemon({program}, journal);
  if (journal >= 0) ::close(journal);
  if (!started) return "The watcher " + program + " could not be started";
  if (!WaitUntil(WatcherRuns, std::chrono::seconds(5))) {
    if (std::string problem = WatcherKeyProblem(); !problem.empty()) return problem;
    return "The watcher " + program + " ended at once: it found no idle source in this session";
  }
  return {};
}

}  // namespace lv::saver
