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
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/TerminalText.h"
#include "saver/Autostart.h"
#include "saver/ChooseSource.h"
#include "saver/OtherSaver.h"
#include "saver/SaverArgs.h"
#include "saver/SaverInstall.h"
#include "saver/SaverLog.h"
#include "saver/ScreenSaverInhibits.h"
#include "saver/SessionLock.h"
#include "saver/SessionManagerInhibits.h"
#include "saver/ShowDisplay.h"
#include "saver/ShowProcess.h"
#include "saver/Watcher.h"
#include "saver/WatcherKey.h"
#include "saver/X11Idle.h"

namespace {

using namespace lv::saver;

// The watcher's event loop and the session bus attached to it (no bus where the session has
// none).
class Session {
 public:
  Session() {
    if (sd_event_default(&Loop) < 0) Loop = nullptr;
    // The watcher ends with the session bus (the session has ended).
    if (Loop == nullptr || sd_bus_open_user(&Bus) < 0 || sd_bus_attach_event(Bus, Loop, 0) < 0 ||
        sd_bus_set_exit_on_disconnect(Bus, 1) < 0)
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

// The session's inhibitions, whichever desktop keeps them, and the one timer the watcher asks
// again by. released() runs when the last inhibition the session tells of ends.
class SessionInhibits {
 public:
  SessionInhibits(const SessionServices& services, const IdleSource& source,
                  const std::function<void()>& released)
      : ScreenSaver(services, released), SessionManager(services.SessionBus, released) {
    // GNOME on X11 watches mutter's idle time, which knows nothing of the X server's own
    // inhibitions (a player's XScreenSaverSuspend, xset s off): the server is asked too. (On
    // Wayland the X server is Xwayland, started only for its clients: it is left alone.)
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!source.ServesScreenSaverName() && (wayland == nullptr || *wayland == '\0'))
      XServer = MakeX11Idle(services);
  }
  Inhibition Holder() {
    Inhibition holder = ScreenSaver.Holder();
    if (!holder) holder = SessionManager.Holder();
    if (!holder && XServer) holder = XServer->Inhibitor();
    return holder;
  }
  ScreenSaverInhibits ScreenSaver;
  SessionManagerInhibits SessionManager;
  std::unique_ptr<IdleSource> XServer;  // asked, never watched
};

class SystemEffects final : public WatcherEffects {
 public:
  SystemEffects(sd_event* loop, ShowProcess& show, SessionInhibits& inhibits, Watcher*& watcher)
      : Loop(loop), Show(show), Inhibits(inhibits), Watching(watcher) {}
  ~SystemEffects() override { sd_event_source_disable_unref(Recheck); }
  SystemEffects(const SystemEffects&) = delete;
  SystemEffects& operator=(const SystemEffects&) = delete;
  std::string ShowProblem(const std::string& show) override {
    std::string problem = CheckShow(show);
    return problem.empty() ? ShowDisplayProblem() : problem;
  }
  bool OtherSaverRuns() override { return XScreenSaverRuns(); }
  bool StartShow(const std::string& show, std::string& why) override {
    return Show.Start(show, why);
  }
  void StopShow() override { Show.Stop(); }
  Inhibition SessionInhibitor() override { return Inhibits.Holder(); }
  void ArmRecheck(Milliseconds after) override {
    const auto usec = static_cast<std::uint64_t>(after.count()) * 1000;
    int result = Recheck == nullptr
                     ? sd_event_add_time_relative(Loop, &Recheck, CLOCK_MONOTONIC, usec, 0,
                                                  &SystemEffects::OnRecheck, this)
                     : sd_event_source_set_time_relative(Recheck, usec);
    if (result >= 0) result = sd_event_source_set_enabled(Recheck, SD_EVENT_ONESHOT);
    if (result < 0)
      lv::saver::Say(std::string("cannot set the timer to ask again about inhibitions: ") +
                     std::strerror(-result) + "; the next try is at the next idle");
  }
  void CancelRecheck() override {
    if (Recheck != nullptr) sd_event_source_set_enabled(Recheck, SD_EVENT_OFF);
  }
  void LockSession() override { LockThisSession(); }
  void Say(const std::string& text) override { lv::saver::Say(text); }
  void Quit(const std::string& why) override {
    lv::saver::Say(why);
    sd_event_exit(Loop, 1);
  }

 private:
  static int OnRecheck(sd_event_source*, std::uint64_t, void* self) {
    static_cast<SystemEffects*>(self)->Watching->Recheck();
    return 0;
  }

  sd_event* Loop;
  ShowProcess& Show;
  SessionInhibits& Inhibits;
  Watcher*& Watching;
  sd_event_source* Recheck = nullptr;
};

int OnQuitSignal(sd_event_source* source, const signalfd_siginfo* info, void* watcher) {
  Note("ending on " + ShowExitText({true, static_cast<int>(info->ssi_signo)}));
  static_cast<Watcher*>(watcher)->Stop();
  return sd_event_exit(sd_event_source_get_event(source), 0);
}

// Takes the settings file as it is now, keeping everything the watcher holds; why not, where
// it cannot be taken (the old settings then stay, or the watcher ends where its idle source
// could not be armed again).
std::string TakeSettings(Watcher& watcher, WatcherEffects& effects) {
  const SettingsRead read = ReadSettings();
  for (const auto& problem : read.Problems) Say(problem);
  if (read.Settings.Show.empty()) return "no show is installed";
  std::string why;
  if (!watcher.Apply(read.Settings, why)) {
    watcher.Stop();
    effects.Quit("the idle source could not take the new wait: " + why);
    return why;
  }
  Say("new settings: " + read.Settings.Show + " after " + WaitMinutesText(read.Settings.Wait) +
      " minutes without input");
  return {};
}

struct Requests {
  WatcherKey& Key;
  Watcher& Watching;
  WatcherEffects& Effects;
};

int OnReloadSignal(sd_event_source*, const signalfd_siginfo*, void* self) {
  auto* requests = static_cast<Requests*>(self);
  if (const std::string failure = TakeSettings(requests->Watching, requests->Effects);
      !failure.empty())
    Say("the settings were not taken: " + failure);
  return 0;
}

int OnRequest(sd_event_source* source, int, std::uint32_t, void* self) {
  auto* requests = static_cast<Requests*>(self);
  switch (requests->Key.TakeRequest()) {
    case WatcherRequest::None:
      return 0;
    case WatcherRequest::Reload:
      if (!requests->Key.Answer(TakeSettings(requests->Watching, requests->Effects)))
        Say("the settings were taken, but whoever asked has gone");
      return 0;
    case WatcherRequest::Quit:
      break;
  }
  Note("ending: asked to quit");
  requests->Watching.Stop();
  return sd_event_exit(sd_event_source_get_event(source), 0);
}

int RunWatcher() {
  // A watcher run by hand to see its decisions takes the place of the running one.
  if (Verbose() && !StopWatcher()) {
    Say("the running watcher did not stop");
    return 1;
  }
  WatcherKey key;
  if (!key.Held()) {
    if (const std::string problem = key.Problem(); !problem.empty()) {
      Say(problem);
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
  ShowProcess show(session.Loop, [&watching](const ShowExit& exit) { watching->ShowEnded(exit); });
  SessionInhibits inhibits(session.Services(), *source,
                           [&watching] { watching->InhibitionEnded(); });
  if (source->ServesScreenSaverName())
    if (const std::string why = inhibits.ScreenSaver.Serve(); !why.empty())
      Say(why + "; players' inhibitions through it are not seen");
  SystemEffects effects(session.Loop, show, inhibits, watching);
  Watcher watcher(read.Settings, *source, effects);
  watching = &watcher;
  SessionLock lock(session.Services(), [&watcher](bool locked) { watcher.SessionLocked(locked); });
  Requests requests{key, watcher, effects};
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const int result =
        signal == SIGHUP
            ? sd_event_add_signal(session.Loop, nullptr, signal, OnReloadSignal, &requests)
            : sd_event_add_signal(session.Loop, nullptr, signal, OnQuitSignal, &watcher);
    if (result < 0) {
      Say(std::string("cannot take signal SIG") + ::sigabbrev_np(signal) + ": " +
          std::strerror(-result));
      return 1;
    }
  }
  if (const int result =
          sd_event_add_io(session.Loop, nullptr, key.Fd(), EPOLLIN, OnRequest, &requests);
      result < 0) {
    Say(std::string("cannot listen for requests: ") + std::strerror(-result));
    return 1;
  }

  std::string why;
  if (!watcher.Start(why)) {
    Say(source->Name() + ": " + why);
    return 1;
  }
  // Everything the watcher holds lives in this process: a new one (at login, after a crash)
  // starts from nothing, and says so.
  Say("watching " + source->Name() + "; " + read.Settings.Show + " after " +
      WaitMinutesText(read.Settings.Wait) +
      " minutes without input (a fresh start: inhibitions taken before it are not known)");
  return sd_event_loop(session.Loop) == 0 ? 0 : 1;
}

std::string YesNo(bool yes) {
  return yes ? "yes" : "no";
}

int PrintStatus() {
  const SaverStatus status = Status();
  const SaverSettings& settings = status.Read.Settings;
  // Printed escaped, as every message is: the file may hold anything.
  const auto line = [](const std::string& text) {
    std::printf("%s\n", lv::TerminalText(text).c_str());
  };
  line("Show: " + (settings.Show.empty() ? std::string("none installed") : settings.Show));
  if (!status.ShowProblem.empty()) line("  " + status.ShowProblem);
  line("Wait: " + WaitMinutesText(settings.Wait) + " minutes");
  line("Lock on resume: " + YesNo(settings.LockOnResume));
  for (const auto& problem : status.Read.Problems) line("  " + problem);
  line("Autostart entry: " + (status.AutostartPresent ? AutostartPath() : std::string("none")));
  Session session;
  const auto source = ChooseIdleSource(session.Services());
  line("Idle source: " + (source ? source->Name() : std::string("none in this session")));
  line("xscreensaver runs here: " + YesNo(status.XScreenSaverRunning));
  line("Watcher runs: " + YesNo(status.WatcherRunning));
  for (const auto& hindrance : status.Hindrances) line("No show here: " + hindrance);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const SaverArgs args = ReadSaverArgs(argc, argv);
  if (!args.Error.empty()) {
    std::fprintf(stderr, "lvsaver: %s\n%s", args.Error.c_str(), SaverUsage().c_str());
    return 2;
  }
  SetVerbose(args.Verbose);
  switch (args.Command) {
    case SaverCommand::Help:
      std::printf("%s", SaverUsage().c_str());
      return 0;
    case SaverCommand::Status:
      return PrintStatus();
    case SaverCommand::Uninstall: {
      const std::vector<std::string> left = Uninstall();
      for (const auto& what : left) Say(what);
      return left.empty() ? 0 : 1;
    }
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
