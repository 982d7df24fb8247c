#include "saver/Watcher.h"

#include <utility>

namespace lv::saver {

Watcher::Watcher(SaverSettings settings, IdleSource& source, WatcherEffects& effects)
    : settings_(std::move(settings)), source_(source), effects_(effects) {}

bool Watcher::Start(std::string& why) {
  return source_.Watch(settings_.Wait, *this, why);
}

void Watcher::UserIdle() {
  idle_ = true;
  if (state_ == State::EndedUnseen) state_ = State::Waiting;
  TryShow();
}

void Watcher::TryShow() {
  if (state_ != State::Waiting || locked_) return;
  Inhibition inhibition = source_.Inhibitor();
  if (!inhibition) inhibition = effects_.SessionInhibitor();
  if (inhibition) {
    // Said once while the same holder stays; a failed question each time it fails.
    if (inhibition.Unknown)
      effects_.Say(inhibition.Holder + "; taken as inhibited: no show this time");
    else
      SayOnce("No show while " + inhibition.Holder + " inhibits idle");
    heldAtLastTry_ = true;
    effects_.ArmRecheck(settings_.Wait);
    return;
  }
  if (heldAtLastTry_) {
    // An end nobody told of (xset s on): the show comes one wait after it was seen.
    heldAtLastTry_ = false;
    effects_.ArmRecheck(settings_.Wait);
    return;
  }
  if (effects_.OtherSaverRuns()) return;
  if (std::string problem = effects_.ShowProblem(settings_.Show); !problem.empty()) {
    SayOnce(problem + "; no show until it is back or another is installed");
    return;
  }
  std::string why;
  if (!effects_.StartShow(settings_.Show, why)) {
    SayOnce("The show " + settings_.Show + " could not be started: " + why);
    return;
  }
  lastSaid_.clear();
  state_ = State::Showing;
  inputDuringShow_ = false;
  stopAsked_ = false;
}

void Watcher::UserActive() {
  idle_ = false;
  heldAtLastTry_ = false;
  effects_.CancelRecheck();
  if (state_ == State::Showing) inputDuringShow_ = true;
  if (state_ == State::EndedUnseen) {
    state_ = State::Waiting;
    Resumed();
  }
}

void Watcher::ShowEnded() {
  if (state_ != State::Showing) return;
  if (stopAsked_) {
    state_ = State::Waiting;
  } else if (inputDuringShow_) {
    state_ = State::Waiting;
    Resumed();
  } else {
    state_ = State::EndedUnseen;
  }
}

void Watcher::InhibitionEnded() {
  if (!idle_ || state_ != State::Waiting) return;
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
  idle_ = heldAtLastTry_ = false;
  effects_.CancelRecheck();
  return source_.Watch(settings_.Wait, *this, why);
}

void Watcher::SessionLocked(bool locked) {
  locked_ = locked;
  if (locked) Stop();
}

void Watcher::SourceLost(const std::string& why) {
  Stop();
  effects_.Quit(why);
}

void Watcher::Stop() {
  if (state_ == State::Showing && !stopAsked_) {
    stopAsked_ = true;
    effects_.StopShow();
  }
}

void Watcher::Resumed() {
  if (settings_.LockOnResume && !locked_) effects_.LockSession();
}

void Watcher::SayOnce(const std::string& text) {
  if (text == lastSaid_) return;
  lastSaid_ = text;
  effects_.Say(text);
}

}  // namespace lv::saver
