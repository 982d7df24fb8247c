// The watcher's key: requests reach the holder, and another user can neither take the key nor
// make a call here wait: a process of another user that holds the abstract name the watcher
// once used, listening without accepting, changes nothing; a key folder of another user is
// named. The other user needs root, to run a process as that user.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "saver/SaverSettings.h"
#include "saver/WatcherKey.h"
#include "tests/support/Fixtures.h"
#include "tests/support/OldKeys.h"

namespace lv::testing {
namespace {

using namespace saver;
using std::chrono::steady_clock;

constexpr uid_t kOtherUser = 65534;

// Scratch settings and key folders.
class SaverKey : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  fixtures::TempDir dir_;
};

TEST_F(SaverKey, TheHolderTakesItsUsersRequests) {
  WatcherKey key;
  ASSERT_TRUE(key.Held()) << key.Problem();
  EXPECT_TRUE(WatcherRuns());
  EXPECT_FALSE(WatcherKey().Held());
  EXPECT_EQ(WatcherKey().Problem(), "");  // held by a watcher of ours: no problem to tell
  EXPECT_EQ(key.TakeRequest(), WatcherRequest::None);  // nothing waits
  const auto next = [&key] {
    pollfd request{key.Fd(), POLLIN, 0};
    return ::poll(&request, 1, 5000) == 1 ? key.TakeRequest() : WatcherRequest::None;
  };

  std::thread holder([&] {
    if (next() == WatcherRequest::Reload) key.Answer("no show is installed");
  });
  const ReloadAnswer answer = ReloadWatcher();
  holder.join();
  EXPECT_TRUE(answer.Runs);
  EXPECT_TRUE(answer.Answered);
  EXPECT_EQ(answer.Failure, "no show is installed");

  EXPECT_FALSE(StopWatcher(std::chrono::milliseconds(100)));  // asked; this holder stays
  EXPECT_EQ(next(), WatcherRequest::Quit);
}

// Runs hold() in a child process of another user until release closes: 'y' when it holds,
// 's' when this process may not take another user's id, 'n' when hold() failed.
char AsOtherUser(const std::function<bool()>& hold, pid_t& child, int& release) {
  int ready[2], wait[2];
  if (::pipe(ready) != 0 || ::pipe(wait) != 0) return 'n';
  child = ::fork();
  if (child == 0) {
    ::close(wait[1]);
    const bool switched = ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                          ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0;
    const char held = !switched ? 's' : hold() ? 'y' : 'n';
    char end = 0;
    if (::write(ready[1], &held, 1) != 1 || ::read(wait[0], &end, 1) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(wait[0]);
  ::close(ready[1]);
  char held = 'n';
  if (::read(ready[0], &held, 1) != 1) held = 'n';
  ::close(ready[0]);
  release = wait[1];
  return held;
}

TEST_F(SaverKey, AnotherUsersHolderOfTheOldNameBlocksNothing) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  // The name the watcher's key had as an abstract socket, held by a listener that never
  // accepts, its backlog full.
  const std::string oldName = OldKeyNames(::getuid(), SettingsPath()).back();
  pid_t other = -1;
  int release = -1;
  const char held = AsOtherUser([&oldName] { return HoldAbstractName(oldName); }, other, release);
  if (held != 'y') {
    ::close(release);
    ::waitpid(other, nullptr, 0);
    if (held == 's') GTEST_SKIP() << "this root may not take another user's id";
    FAIL() << "the other user could not hold " << oldName;
  }

  const auto start = steady_clock::now();
  EXPECT_FALSE(WatcherRuns());
  EXPECT_TRUE(StopWatcher());  // nothing of ours to stop: no wait
  EXPECT_EQ(WatcherKeyProblem(), "");
  {
    WatcherKey key;
    EXPECT_TRUE(key.Held()) << key.Problem();
    EXPECT_TRUE(WatcherRuns());
  }
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(1));

  ::close(release);
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_EQ(status, 0);
}

TEST_F(SaverKey, AKeyFolderOfAnotherUserIsNamed) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const auto folder = dir_ / "run" / "lumivane";
  ASSERT_TRUE(WatcherKey().Held());  // makes the folder
  ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);

  const auto start = steady_clock::now();
  const WatcherKey key;
  EXPECT_FALSE(key.Held());
  for (const std::string& problem :
       {key.Problem(), WatcherKeyProblem(), StartWatcher("/bin/true")}) {
    EXPECT_NE(problem.find("No watcher of yours can run"), std::string::npos) << problem;
    EXPECT_NE(problem.find(folder.string() + " belongs to another user (uid 65534)"),
              std::string::npos)
        << problem;
  }
  EXPECT_FALSE(WatcherRuns());
  EXPECT_TRUE(StopWatcher());
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace lv::testing
