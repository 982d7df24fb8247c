// The watcher's decisions, apart from the event loop and the system: the idle source reports
// idle and input, the session reports its lock or blank, the show's process reports its end,
// and the watcher decides what happens through WatcherEffects.
//
// - Idle for the wait: the show starts, unless the session is locked or blanked, idle is
//   inhibited, xscreensaver runs, a show of the watcher runs already, or the show file is
//   missing or unusable (said once per problem, never retried in a loop: the next try is the
//   next full wait).
// - Idle but inhibited: the watcher asks again each wait while the user stays idle. The show
//   comes one wait after the last inhibition the session tells of ends, without input; an
//   end nobody tells of (the X server's saver switched on again) is seen at the next try, and
//   the show comes one wait after that. A question about inhibitions that fails counts as
//   inhibited for that try, and is said.
// - New settings (Apply) take effect at once; everything the watcher holds stays.
// - The show ends by itself on input; the next full wait without input starts it again.
// - The session locks or blanks: the watcher ends its show, and starts none while it stays so.
// - Lock on resume: when the show has ended by input, the session is locked (not after a show
//   that failed, was killed or was ended by the watcher).
// - The idle source is lost: the show ends and the watcher quits.
#pragma once

#include <string>

#include "saver/IdleSource.h"
#include "saver/SaverSettings.h"

namespace lv::saver {

// How the show's process ended: its exit status, or the signal that ended it.
struct ShowExit {
  bool Signalled = false;
  int Code = 0;
};
// "exit status 3", "signal SIGKILL".
std::string ShowExitText(const ShowExit& exit);

class WatcherEffects {
 public:
  virtual ~WatcherEffects() = default;
  // Why the show cannot run now (see CheckShow); empty when it can.
  virtual std::string ShowProblem(const std::string& show) = 0;
  // True while another screen saver (xscreensaver) is the session's.
  virtual bool OtherSaverRuns() = 0;
  // Starts the show's process; false with why set when it could not be started. Its end is
  // reported through Watcher::ShowEnded.
  virtual bool StartShow(const std::string& show, std::string& why) = 0;
  // Asks the running show to end.
  virtual void StopShow() = 0;
  // What holds idle back in the session, apart from the idle source (bus inhibitions).
  virtual Inhibition SessionInhibitor() = 0;
  // Reports Watcher::Recheck once `after` has passed, replacing a recheck already due.
  virtual void ArmRecheck(Milliseconds after) = 0;
  // Cancels the recheck due, if any.
  virtual void CancelRecheck() = 0;
  // Locks the session.
  virtual void LockSession() = 0;
  // Tells the user (standard error, the session's log).
  virtual void Say(const std::string& text) = 0;
  // Ends the watcher.
  virtual void Quit(const std::string& why) = 0;
};

class Watcher : public IdleListener {
 public:
  Watcher(SaverSettings settings, IdleSource& source, WatcherEffects& effects);

  // Arms the idle source; false with why set when it could not be.
  bool Start(std::string& why);

  void UserIdle() override;
  void UserActive() override;
  void SourceLost(const std::string& why) override;
  // The session was locked or blanked (true), or is neither any longer (false).
  void SessionLocked(bool locked);
  // The show's process has ended. Only a show that ended by itself with exit status 0 ended
  // on the user's input; one that failed or was killed by a signal is said, and locks nothing.
  void ShowEnded(const ShowExit& exit = {});
  // The last inhibition the session told of has ended (UnInhibit, its holder gone).
  void InhibitionEnded();
  // The recheck ArmRecheck asked for is due.
  void Recheck();
  // Takes new settings without losing anything held; a new wait re-arms the idle source,
  // which counts from the next input. False with why set when the source could not be armed.
  bool Apply(const SaverSettings& settings, std::string& why);
  // Ends the show, if one runs, before the watcher quits.
  void Stop();

  bool ShowRunning() const { return state_ == State::Showing; }

 private:
  enum class State {
    Waiting,      // no show
    Showing,      // a show runs
    EndedUnseen,  // the show ended by itself and the input that ended it is yet to be reported
  };
  void TryShow();
  void Resumed();
  void SayOnce(const std::string& text);

  SaverSettings settings_;
  IdleSource& source_;
  WatcherEffects& effects_;
  State state_ = State::Waiting;
  bool locked_ = false;
  bool idle_ = false;  // between the source's UserIdle and UserActive
  // The last try in this idle period found idle held back by something that tells no end.
  bool heldAtLastTry_ = false;
  bool inputDuringShow_ = false;
  bool stopAsked_ = false;
  std::string lastSaid_;
};

}  // namespace lv::saver
