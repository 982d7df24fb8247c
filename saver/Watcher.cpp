/*
 * A state machine fed by idle, input, lock and process events, which acts only through effects_.
 * UserIdle and Recheck lead to TryShow, the one place that starts a show; ShowEnded takes the
 * state out of Showing. Input and the end of the show may be reported in either order:
 * inputDuringShow_ covers input first, EndedUnseen the end first, and both lead to Resumed.
 */
#include "saver/Watcher.h"

#include <string.h>

#include <utility>

#include "saver/SaverLog.h"

namespace lv::saver {

std::string ShowExitText(const ShowExit& exit) {
  if (!exit.Signalled) return "exit status " + std::to_string(exit.Code);
  // sigabbrev_np gives "KILL" for 9 and null for a number it does not know, which is then printed
  // as digits.
  const char* name = ::sigabbrev_np(exit.Code);
  return "signal " + (name != nullptr ? "SIG" + std::string(name) : std::to_string(exit.Code));
}

Watcher::Watcher(SaverSettings settings, IdleSource& source, WatcherEffects& effects)
    : settings_(std::move(settings)), source_(source), effects_(effects) {}

bool Watcher::Start(std::string& why) {
  return source_.Watch(settings_.Wait, *this, why);
}

void Watcher::UserIdle() {
  Note("idle for the wait");
  idle_ = true;
  // Idle came round again with no input reported since the show ended, so that end is dropped
  // without a lock and a new show may start.
  if (state_ == State::EndedUnseen) state_ = State::Waiting;
  TryShow();
}

void Watcher::TryShow() {
  if (state_ != State::Waiting) return Note("no show: one runs already");
  if (locked_) return Note("no show: the session is locked or blanked");
  Inhibition inhibition = source_.Inhibitor();
  if (!inhibition) inhibition = effects_.SessionInhibitor();
  if (inhibition) {
    // Said once while the same holder stays; a failed question each time it fails.
    if (inhibition.Unknown)
      effects_.Say(inhibition.Holder + "; taken as inhibited: no show this time");
    else
      SayOnce("No show while " + inhibition.Holder + " inhibits idle");
    Note("no show: " + inhibition.Holder + " inhibits idle; asking again in a wait");
    heldAtLastTry_ = true;
    effects_.ArmRecheck(settings_.Wait);
    return;
  }
  // With a wait of 10 minutes: held at 10, found free at 20, show at 30. Had InhibitionEnded come
  // at 14, it would have cleared the flag and moved the recheck from 20 to 24, when the show
  // starts.
  if (heldAtLastTry_) {
    // An end nobody told of (xset s on): the show comes one wait after it was seen.
    heldAtLastTry_ = false;
    Note("no show yet: the inhibition has ended; the show comes in a wait");
    effects_.ArmRecheck(settings_.Wait);
    return;
  }
  if (effects_.OtherSaverRuns()) return Note("no show: xscreensaver runs");
  if (std::string problem = effects_.ShowProblem(settings_.Show); !problem.empty()) {
    SayOnce(problem + "; no show until it can start");
    return;
  }
  std::string why;
  if (!effects_.StartShow(settings_.Show, why)) {
    SayOnce("The show " + settings_.Show + " could not be started: " + why);
    return;
  }
  state_ = State::Showing;
  inputDuringShow_ = false;
  stopAsked_ = false;
}

void Watcher::UserActive() {
  Note("input");
  idle_ = false;
  heldAtLastTry_ = false;
  effects_.CancelRecheck();
  if (state_ == State::Showing) inputDuringShow_ = true;
  if (state_ == State::EndedUnseen) {
    state_ = State::Waiting;
    Resumed();
  }
}

void Watcher::ShowEnded(const ShowExit& exit) {
  if (state_ != State::Showing) return;
  // Tested before the exit code: a show ended on request may report SIGTERM or status 0, and
  // neither may be taken for a failure or for input.
  if (stopAsked_) {
    state_ = State::Waiting;
  } else if (exit.Signalled || exit.Code != 0) {
    // Not the user's doing: no lock follows.
    state_ = State::Waiting;
    SayOnce("The show " + settings_.Show + " ended (" + ShowExitText(exit) +
            "); that is not taken as input");
  } else {
    lastSaid_.clear();  // it ran: what goes wrong next is said again
    if (inputDuringShow_) {
      state_ = State::Waiting;
      Resumed();
    } else {
      state_ = State::EndedUnseen;
    }
  }
}

void Watcher::InhibitionEnded() {
  // With the user active there is nothing to arm; the next idle period asks about inhibitions
  // afresh.
  if (!idle_ || state_ != State::Waiting) return;
  Note("the last inhibition has ended: the show comes in a wait");
  heldAtLastTry_ = false;
  effects_.ArmRecheck(settings_.Wait);
}

void Watcher::Recheck() {
  if (idle_) TryShow();
}

bool Watcher::Apply(const SaverSettings& settings, std::string& why) {
  const bool newWait = settings.Wait != settings_.Wait;
  settings_ = settings;
  lastSaid_.clear();
  if (!newWait) return true;
  // Idle was measured against the old wait, so it no longer counts, and neither does a recheck
  // based on it.
  idle_ = heldAtLastTry_ = false;
  effects_.CancelRecheck();
  return source_.Watch(settings_.Wait, *this, why);
}

void Watcher::SessionLocked(bool locked) {
  Note(locked ? "the session locked or blanked" : "the session is neither locked nor blanked");
  // The end of a lock only clears the flag; a show has to wait for the next UserIdle or Recheck.
  locked_ = locked;
  if (locked) Stop();
}

void Watcher::SourceLost(const std::string& why) {
  Stop();
  effects_.Quit(why);
}

void Watcher::Stop() {
  // The state stays Showing until ShowEnded arrives; stopAsked_ keeps a second Stop from asking
  // again.
  if (state_ == State::Showing && !stopAsked_) {
    Note("asking the show to end");
    stopAsked_ = true;
    effects_.StopShow();
  }
}

void Watcher::Resumed() {
  if (settings_.LockOnResume && !locked_) {
    Note("the show ended on input: locking the session");
    effects_.LockSession();
  }
}

// Only the latest text is remembered, so two problems that alternate are said each time.
void Watcher::SayOnce(const std::string& text) {
  if (text == lastSaid_) return;
  lastSaid_ = text;
  effects_.Say(text);
}

}  // namespace lv::saver
