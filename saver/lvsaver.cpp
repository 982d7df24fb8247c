// lvsaver: Lumivane's idle watcher for Linux desktops, and the command line that installs it.
// The watcher runs all day on one sd-event loop: the session's idle source, its lock and
// blank, the show's process, signals and requests to quit are all events on it, so it sleeps
// while it waits.
#include <fcntl.h>
#include <signal.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "saver/Autostart.h"
#include "saver/ChooseSource.h"
#include "saver/OtherSaver.h"
#include "saver/SaverArgs.h"
#include "saver/SaverInstall.h"
#include "saver/SessionLock.h"
#include "saver/ShowProcess.h"
#include "saver/Watcher.h"
#include "saver/WatcherKey.h"

namespace {

using namespace lv::saver;

void Say(const std::string& text) {
  std::fprintf(stderr, "lvsaver: %s\n", text.c_str());
}

// The watcher's event loop and the session bus attached to it (no bus where the session has
// none).
class Session {
 public:
  Session() {
    if (sd_event_default(&Loop) < 0) Loop = nullptr;
    if (Loop == nullptr || sd_bus_open_user(&Bus) < 0 || sd_bus_attach_event(Bus, Loop, 0) < 0)
      Bus = sd_bus_flush_close_unref(Bus);
  }
  ~Session() {
    sd_bus_flush_close_unref(Bus);
    sd_event_unref(Loop);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  SessionServices Services() const { return {Loop, Bus}; }

  sd_event* Loop = nullptr;
  sd_bus* Bus = nullptr;
};

class SystemEffects final : public WatcherEffects {
 public:
  SystemEffects(sd_event* loop, ShowProcess& show) : Loop(loop), Show(show) {}
  std::string ShowProblem(const std::string& show) override { return CheckShow(show); }
  bool OtherSaverRuns() override { return XScreenSaverRuns(); }
  bool StartShow(const std::string& show, std::string& why) override {
    return Show.Start(show, why);
  }
  void StopShow() override { Show.Stop(); }
  void LockSession() override { LockThisSession(); }
  void Say(const std::string& text) override { ::Say(text); }
  void Quit(const std::string& why) override {
    ::Say(why);
    sd_event_exit(Loop, 1);
  }

 private:
  sd_event* Loop;
  ShowProcess& Show;
};

int OnQuitSignal(sd_event_source* source, const signalfd_siginfo*, void* watcher) {
  static_cast<Watcher*>(watcher)->Stop();
  return sd_event_exit(sd_event_source_get_event(source), 0);
}

struct QuitRequests {
  WatcherKey& Key;
  Watcher& Watching;
};

int OnRequest(sd_event_source* source, int, std::uint32_t, void* self) {
  auto* requests = static_cast<QuitRequests*>(self);
  if (!requests->Key.QuitRequested()) return 0;
  requests->Watching.Stop();
  return sd_event_exit(sd_event_source_get_event(source), 0);
}

int RunWatcher() {
  WatcherKey key;
  if (!key.Held()) {
    if (const std::string taken = KeyTakenByOther(); !taken.empty()) {
      Say(taken);
      return 1;
    }
    Say("a watcher runs already");
    return 0;
  }
  const SettingsRead read = ReadSettings();
  for (const auto& problem : read.Problems) Say(problem);
  if (read.Settings.Show.empty()) {
    Say("no show is installed (lvsaver --install SHOW)");
    return 1;
  }
  // The watcher writes nothing to standard output: it lets go of its starter's (a script that
  // reads Install's output reads until every writer has closed it).
  if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  // A reader of standard error that has gone (Install's caller read it through a pipe) or an
  // X server that went away mid-write gives EPIPE, not the end of the watcher.
  signal(SIGPIPE, SIG_IGN);
  // Signals become events of the loop: the show's end, and the requests to quit.
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  sigprocmask(SIG_BLOCK, &signals, nullptr);

  Session session;
  if (session.Loop == nullptr) {
    Say("no event loop");
    return 1;
  }
  std::unique_ptr<IdleSource> source = ChooseIdleSource(session.Services());
  if (!source) {
    Say("this session offers no idle source (GNOME's idle monitor, ext-idle-notify-v1 or an X "
        "display)");
    return 1;
  }
  Watcher* watching = nullptr;
  ShowProcess show(session.Loop, [&watching] { watching->ShowEnded(); });
  SystemEffects effects(session.Loop, show);
  Watcher watcher(read.Settings, *source, effects);
  watching = &watcher;
  SessionLock lock(session.Services(), [&watcher](bool locked) { watcher.SessionLocked(locked); });
  QuitRequests requests{key, watcher};
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    sd_event_add_signal(session.Loop, nullptr, signal, OnQuitSignal, &watcher);
  sd_event_add_io(session.Loop, nullptr, key.Fd(), EPOLLIN, OnRequest, &requests);

  std::string why;
  if (!watcher.Start(why)) {
    Say(source->Name() + ": " + why);
    return 1;
  }
  Say("watching " + source->Name() + "; " + read.Settings.Show + " after " +
      WaitMinutesText(read.Settings.Wait) + " minutes without input");
  return sd_event_loop(session.Loop) == 0 ? 0 : 1;
}

std::string YesNo(bool yes) {
  return yes ? "yes" : "no";
}

int PrintStatus() {
  const SaverStatus status = Status();
  const SaverSettings& settings = status.Read.Settings;
  std::printf("Show: %s\n", settings.Show.empty() ? "none installed" : settings.Show.c_str());
  if (!status.ShowProblem.empty()) std::printf("  %s\n", status.ShowProblem.c_str());
  std::printf("Wait: %s minutes\nLock on resume: %s\n", WaitMinutesText(settings.Wait).c_str(),
              YesNo(settings.LockOnResume).c_str());
  for (const auto& problem : status.Read.Problems) std::printf("  %s\n", problem.c_str());
  std::printf("Autostart entry: %s\n", status.AutostartPresent ? AutostartPath().c_str() : "none");
  Session session;
  const auto source = ChooseIdleSource(session.Services());
  std::printf("Idle source: %s\n", source ? source->Name().c_str() : "none in this session");
  std::printf("xscreensaver runs here: %s\nWatcher runs: %s\n",
              YesNo(status.XScreenSaverRunning).c_str(), YesNo(status.WatcherRunning).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const SaverArgs args = ReadSaverArgs(argc, argv);
  if (!args.Error.empty()) {
    std::fprintf(stderr, "lvsaver: %s\n%s", args.Error.c_str(), SaverUsage().c_str());
    return 2;
  }
  switch (args.Command) {
    case SaverCommand::Help:
      std::printf("%s", SaverUsage().c_str());
      return 0;
    case SaverCommand::Status:
      return PrintStatus();
    case SaverCommand::Uninstall:
      Uninstall();
      return 0;
    case SaverCommand::Install: {
      const InstallOutcome outcome = Install(args.Show, args.Wait, args.LockOnResume);
      if (!outcome.Message.empty()) Say(outcome.Message);
      return outcome.Installed ? 0 : outcome.Unusable ? 2 : 1;
    }
    case SaverCommand::Watch:
      break;
  }
  return RunWatcher();
}
