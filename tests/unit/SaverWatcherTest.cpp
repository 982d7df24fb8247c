// The watcher's decisions against a fake idle source and a record of what it asked the system
// to do: each case is a run of events (the source's notices, the session's lock, the show's
// end) and the actions they must lead to, in order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "saver/Watcher.h"

namespace lv::testing {
namespace {

using namespace saver;

class FakeIdleSource final : public IdleSource {
 public:
  std::string Name() const override { return "fake"; }
  bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string&) override {
    Wait = wait;
    Listener = &listener;
    return true;
  }
  bool Inhibited() override { return InhibitedNow; }

  std::chrono::milliseconds Wait{0};
  IdleListener* Listener = nullptr;
  bool InhibitedNow = false;
};

// What the system around the watcher is like, as a case begins.
struct Facts {
  bool lockOnResume = false;
  bool inhibited = false;
  bool otherSaver = false;
  std::string showProblem = {};
  bool startFails = false;
};

class RecordingEffects final : public WatcherEffects {
 public:
  explicit RecordingEffects(Facts& facts) : facts_(facts) {}
  std::string ShowProblem(const std::string&) override { return facts_.showProblem; }
  bool OtherSaverRuns() override { return facts_.otherSaver; }
  bool StartShow(const std::string& show, std::string& why) override {
    if (facts_.startFails) {
      why = "no memory";
      log_.push_back("refused");
      return false;
    }
    log_.push_back("start " + show);
    return true;
  }
  void StopShow() override { log_.push_back("stop"); }
  void LockSession() override { log_.push_back("lock-session"); }
  void Say(const std::string&) override { log_.push_back("say"); }
  void Quit(const std::string&) override { log_.push_back("quit"); }

  std::string Log() const {
    std::string text;
    for (const auto& entry : log_) text += (text.empty() ? "" : ", ") + entry;
    return text;
  }

 private:
  Facts& facts_;
  std::vector<std::string> log_;
};

struct DecisionCase {
  const char* name;
  Facts facts;
  // Events, one word each: idle, active (the source), ended (the show's process), locked,
  // unlocked (the session), lost (the source), inhibit, uninhibit, missing, found.
  const char* events;
  const char* actions;
};

class SaverDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SaverDecisions, EventsLeadToTheseActions) {
  Facts facts = GetParam().facts;
  FakeIdleSource source;
  RecordingEffects effects(facts);
  SaverSettings settings{"/shows/Beach.scr", std::chrono::seconds(3), facts.lockOnResume};
  Watcher watcher(settings, source, effects);
  std::string why;
  ASSERT_TRUE(watcher.Start(why));
  EXPECT_EQ(source.Wait, std::chrono::seconds(3));

  std::istringstream events(GetParam().events);
  for (std::string event; events >> event;) {
    source.InhibitedNow = facts.inhibited;
    if (event == "idle") {
      source.Listener->UserIdle();
    } else if (event == "active") {
      source.Listener->UserActive();
    } else if (event == "lost") {
      source.Listener->SourceLost("gone");
    } else if (event == "ended") {
      watcher.ShowEnded();
    } else if (event == "locked" || event == "unlocked") {
      watcher.SessionLocked(event == "locked");
    } else if (event == "inhibit" || event == "uninhibit") {
      facts.inhibited = event == "inhibit";
    } else if (event == "missing" || event == "found") {
      facts.showProblem = event == "missing" ? "The show /shows/Beach.scr does not exist" : "";
    } else {
      FAIL() << "no such event: " << event;
    }
  }
  EXPECT_EQ(effects.Log(), GetParam().actions) << GetParam().events;
}

const DecisionCase kCases[] = {
    {"IdleStartsTheShow", {}, "idle", "start /shows/Beach.scr"},
    {"InputEndsItAndTheNextWaitStartsItAgain",
     {},
     "idle active ended idle",
     "start /shows/Beach.scr, start /shows/Beach.scr"},
    {"OneShowAtATime", {}, "idle idle", "start /shows/Beach.scr"},
    {"NoShowWhileInhibited", {.inhibited = true}, "idle", ""},
    {"AnInhibitorGoneLetsTheNextWaitStartIt",
     {.inhibited = true},
     "idle active uninhibit idle",
     "start /shows/Beach.scr"},
    {"NoShowWhereXScreenSaverRuns", {.otherSaver = true}, "idle active idle", ""},
    {"AMissingShowIsSaidOnceAndNeverRetriedInALoop",
     {.showProblem = "gone"},
     "idle active idle active idle",
     "say"},
    {"AShowThatIsBackStartsAtTheNextWait",
     {},
     "missing idle active found idle",
     "say, start /shows/Beach.scr"},
    {"AShowThatCannotStartIsSaidOnce",
     {.startFails = true},
     "idle active idle",
     "refused, say, refused"},
    {"TheSessionLockEndsTheShow", {}, "idle locked ended", "start /shows/Beach.scr, stop"},
    {"NoShowWhileLocked", {}, "locked idle active unlocked", ""},
    {"AfterTheUnlockTheNextWaitStartsIt",
     {},
     "locked idle active unlocked idle",
     "start /shows/Beach.scr"},
    {"LockOnResumeLocksWhenInputEndedTheShow",
     {.lockOnResume = true},
     "idle active ended",
     "start /shows/Beach.scr, lock-session"},
    {"LockOnResumeWhenTheEndIsReportedBeforeTheInput",
     {.lockOnResume = true},
     "idle ended active",
     "start /shows/Beach.scr, lock-session"},
    {"LockOnResumeNotAfterTheSessionsOwnLock",
     {.lockOnResume = true},
     "idle locked ended unlocked active",
     "start /shows/Beach.scr, stop"},
    {"NoLockOnResumeUnlessAsked", {}, "idle active ended", "start /shows/Beach.scr"},
    {"ALostSourceEndsTheShowAndTheWatcher", {}, "idle lost", "start /shows/Beach.scr, stop, quit"},
    {"ALostSourceWithoutAShowEndsTheWatcher", {}, "lost", "quit"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaverDecisions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lv::testing
