// The watcher's decisions against a fake idle source and a record of what it asked the system
// to do: each case is a run of events (the source's notices, the session's lock, the show's
// end, the inhibitions, new settings) and the actions they must lead to, in order.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "saver/Watcher.h"

namespace lv::testing {
namespace {

using namespace saver;

using Log = std::vector<std::string>;

// Drives a Watcher through scripted events and compares all it did, in order, with one line of
// text. FakeIdleSource keeps the listener the watcher registers, through which the test reports
// idleness, input and loss of the source. RecordingEffects answers the watcher's questions from
// Facts and writes its actions to the log, which the source shares, so one sequence covers both.
// Facts is held by reference, so an event can change the answers in mid-run. No time passes: a
// recheck is a flag that the event "due" acts on.
class FakeIdleSource final : public IdleSource {
 public:
  explicit FakeIdleSource(Log& log) : log_(log) {}
  std::string Name() const override { return "fake"; }
  bool Watch(std::chrono::milliseconds wait, IdleListener& listener, std::string&) override {
    // The first Watch comes from Start and is not logged. An entry therefore means that the source
    // was armed again, as new settings with another wait do.
    if (Listener != nullptr) log_.push_back("watch " + std::to_string(wait.count()) + " ms");
    Wait = wait;
    Listener = &listener;
    return true;
  }
  // An empty name means that nothing inhibits.
  Inhibition Inhibitor() override { return {InhibitedNow ? "a client" : ""}; }

  std::chrono::milliseconds Wait{0};
  IdleListener* Listener = nullptr;
  bool InhibitedNow = false;

 private:
  Log& log_;
};

// What the system around the watcher is like, as a case begins.
struct Facts {
  bool lockOnResume = false;
  bool inhibited = false;         // by what the idle source asks (the X server's suspension)
  bool sessionInhibited = false;  // by an inhibition the session tells of (a bus cookie)
  bool unknown = false;           // the session's inhibitions cannot be asked
  bool otherSaver = false;
  std::string showProblem = {};
  bool startFails = false;
};

class RecordingEffects final : public WatcherEffects {
 public:
  RecordingEffects(Facts& facts, Log& log) : facts_(facts), log_(log) {}
  std::string ShowProblem(const std::string&) override { return facts_.showProblem; }
  bool OtherSaverRuns() override { return facts_.otherSaver; }
  // A failed start leaves its reason in why and logs "refused", so a case can tell an attempt that
  // failed from one never made, as when the show has a problem.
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
  Inhibition SessionInhibitor() override {
    // The second member marks the answer as unknown: the text then says why the question failed
    // and names no inhibitor.
    if (facts_.unknown) return {"org.gnome.SessionManager: no answer", true};
    return {facts_.sessionInhibited ? "a player" : ""};
  }
  void ArmRecheck(Milliseconds after) override {
    // The delay is logged, so the cases also check that a recheck comes one full wait later: 3 s
    // gives 3000 ms.
    log_.push_back("recheck in " + std::to_string(after.count()) + " ms");
    RecheckDue = true;
  }
  // Not logged. A case sees a cancelled recheck by a "due" that leads to nothing.
  void CancelRecheck() override { RecheckDue = false; }
  void LockSession() override { log_.push_back("lock-session"); }
  // Just the fact that something was said is logged, not the words, so messages can be reworded
  // without touching the cases.
  void Say(const std::string&) override { log_.push_back("say"); }
  void Quit(const std::string&) override { log_.push_back("quit"); }

  // Joins the log with ", " and gives an empty text when nothing was done.
  std::string Text() const {
    std::string text;
    for (const auto& entry : log_) text += (text.empty() ? "" : ", ") + entry;
    return text;
  }

  bool RecheckDue = false;

 private:
  Facts& facts_;
  Log& log_;
};

struct DecisionCase {
  const char* name;
  Facts facts;
  // Events, one word each: idle, active (the source), ended, failed (exit status 1), killed
  // (by a signal) (the show's process), locked, unlocked (the session), lost (the source),
  // inhibit, uninhibit (what the source asks), release (the session's last inhibition ends),
  // due (the recheck asked for), missing, found (the show), apply (new settings: another
  // show), rewait (new settings: a 5 s wait).
  const char* events;
  // The whole log as Text() joins it, compared exactly, so an extra action fails the case as much
  // as an absent one. Empty: the watcher must do nothing.
  const char* actions;
};

class SaverDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SaverDecisions, EventsLeadToTheseActions) {
  // A copy, because events change the facts and the parameter is const.
  Facts facts = GetParam().facts;
  Log log;
  FakeIdleSource source(log);
  RecordingEffects effects(facts, log);
  SaverSettings settings{"/shows/Beach.scr", std::chrono::seconds(3), facts.lockOnResume};
  Watcher watcher(settings, source, effects);
  std::string why;
  // Start has to succeed before any event is sent, since its call to Watch sets the Listener used
  // below.
  ASSERT_TRUE(watcher.Start(why));
  EXPECT_EQ(source.Wait, std::chrono::seconds(3));

  std::istringstream events(GetParam().events);
  for (std::string event; events >> event;) {
    // Copied before the event is handled, so "inhibit" and "uninhibit" reach the source with the
    // next word.
    source.InhibitedNow = facts.inhibited;
    if (event == "idle") {
      source.Listener->UserIdle();
    } else if (event == "active") {
      source.Listener->UserActive();
    } else if (event == "lost") {
      source.Listener->SourceLost("gone");
    } else if (event == "ended") {
      watcher.ShowEnded();
    } else if (event == "failed") {
      // False with 1 is an exit with status 1; true with SIGKILL below is an end by that signal.
      // The plain call above stands for a normal end, the one that LockOnResume may follow with a
      // lock.
      watcher.ShowEnded({false, 1});
    } else if (event == "killed") {
      watcher.ShowEnded({true, SIGKILL});
    } else if (event == "locked" || event == "unlocked") {
      watcher.SessionLocked(event == "locked");
    } else if (event == "inhibit" || event == "uninhibit") {
      // Changes what the source will answer and tells the watcher nothing, so the watcher can
      // learn of it just by asking again. In "idle uninhibit due due" the first recheck finds the
      // inhibition gone and waits once more, and the second starts the show.
      facts.inhibited = event == "inhibit";
    } else if (event == "release") {
      // Cleared before the watcher is told, so a question it asks during the call already gets the
      // new answer. Unlike "uninhibit", this end is announced, and the show follows after a single
      // "due".
      facts.sessionInhibited = false;
      watcher.InhibitionEnded();
    } else if (event == "due") {
      // The flag is cleared before Recheck, which may arm the next recheck; clearing it afterwards
      // would lose that one. Without an armed recheck the event does nothing.
      if (effects.RecheckDue) {
        effects.RecheckDue = false;
        watcher.Recheck();
      }
    } else if (event == "apply" || event == "rewait") {
      // Each of the two changes one thing: "rewait" keeps the show and sets 5 s, "apply" keeps 3 s
      // and names another show. With just the show changed, the cases expect the source not to be
      // armed again and a pending recheck to survive.
      const bool rewait = event == "rewait";
      ASSERT_TRUE(watcher.Apply({rewait ? "/shows/Beach.scr" : "/shows/Sunset.scr",
                                 std::chrono::seconds(rewait ? 5 : 3), facts.lockOnResume},
                                why));
    } else if (event == "missing" || event == "found") {
      facts.showProblem = event == "missing" ? "The show /shows/Beach.scr does not exist" : "";
    } else {
      // A misspelt event fails the case instead of being passed over.
      FAIL() << "no such event: " << event;
    }
  }
  EXPECT_EQ(effects.Text(), GetParam().actions) << GetParam().events;
}

// While inhibited, the watcher speaks once and then rechecks after each wait; a failed query is
// told each time. A show with a problem is told once over several idle periods, and again no
// earlier than after it worked. For the lock on resume, input and the show's normal end may come
// in either order, and "lock-session" follows when both are in. A failure, a signal or the
// session's own lock rules it out. With "rewait" the pending recheck is dropped, so the "due"
// after it logs nothing.
const DecisionCase kCases[] = {
    {"IdleStartsTheShow", {}, "idle", "start /shows/Beach.scr"},
    {"InputEndsItAndTheNextWaitStartsItAgain",
     {},
     "idle active ended idle",
     "start /shows/Beach.scr, start /shows/Beach.scr"},
    {"OneShowAtATime", {}, "idle idle", "start /shows/Beach.scr"},
    {"NoShowWhileInhibitedAndAskedAgainAfterAWait",
     {.inhibited = true},
     "idle due due",
     "say, recheck in 3000 ms, recheck in 3000 ms, recheck in 3000 ms"},
    {"AnInhibitorGoneLetsTheNextWaitStartIt",
     {.inhibited = true},
     "idle active uninhibit idle",
     "say, recheck in 3000 ms, start /shows/Beach.scr"},
    {"AnUntoldEndWhileIdleBringsTheShowOneWaitAfterItWasSeen",
     {.inhibited = true},
     "idle uninhibit due due",
     "say, recheck in 3000 ms, recheck in 3000 ms, start /shows/Beach.scr"},
    {"InputCancelsTheRecheck", {.inhibited = true}, "idle active due", "say, recheck in 3000 ms"},
    {"TheLastInhibitionEndingWhileIdleBringsTheShowOneWaitLater",
     {.sessionInhibited = true},
     "idle release due",
     "say, recheck in 3000 ms, recheck in 3000 ms, start /shows/Beach.scr"},
    {"AnInhibitionEndingAfterInputWaitsForTheNextIdle",
     {.sessionInhibited = true},
     "idle active release due idle",
     "say, recheck in 3000 ms, start /shows/Beach.scr"},
    {"AnInhibitionEndingDuringTheShowArmsNothing", {}, "idle release", "start /shows/Beach.scr"},
    {"AFailedInhibitionQueryCountsAsInhibitedAndIsSaidEachTime",
     {.unknown = true},
     "idle due",
     "say, recheck in 3000 ms, say, recheck in 3000 ms"},
    {"NewSettingsTakeTheNewShowAtTheNextIdle", {}, "apply idle", "start /shows/Sunset.scr"},
    {"NewSettingsKeepTheInhibitionAndTheIdleState",
     {.sessionInhibited = true},
     "idle apply release due",
     "say, recheck in 3000 ms, recheck in 3000 ms, start /shows/Sunset.scr"},
    {"ANewWaitReArmsTheSourceAndCountsFromItsNextIdle",
     {.inhibited = true},
     "idle rewait due",
     "say, recheck in 3000 ms, watch 5000 ms"},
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
    // Only a show the user dismissed is followed by the lock.
    {"NoLockOnResumeAfterAShowThatFailed",
     {.lockOnResume = true},
     "idle failed active idle failed active",
     "start /shows/Beach.scr, say, start /shows/Beach.scr"},
    {"NoLockOnResumeAfterAShowKilledBySignal",
     {.lockOnResume = true},
     "idle active killed",
     "start /shows/Beach.scr, say"},
    {"NoLockOnResumeAfterAShowThatCannotStart",
     {.lockOnResume = true, .showProblem = "no display"},
     "idle active idle active",
     "say"},
    {"ALostSourceEndsTheShowAndTheWatcher", {}, "idle lost", "start /shows/Beach.scr, stop, quit"},
    {"ALostSourceWithoutAShowEndsTheWatcher", {}, "lost", "quit"},
};

// The names become part of the test names, so each must be unique and hold letters, digits or
// underscores alone.
INSTANTIATE_TEST_SUITE_P(Cases, SaverDecisions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lv::testing
