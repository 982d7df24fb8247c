#include "saver/Watcher.h"

#include <utility>

namespace lv::saver {

Watcher::Watcher(SaverSettings settings, IdleSource& source, WatcherEffects& effects)
    : settings_(std::move(settings)), source_(source), effects_(effects) {}

bool Watcher::Start(std::string& why) {
  return source_.Watch(settings_.Wait, *this, why);
}

void Watcher::UserIdle() {
  if (state_ == State::EndedUnseen) state_ = State::Waiting;
  if (state_ != State::Waiting || locked_ || source_.Inhibited() || effects_.OtherSaverRuns())
    return;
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
