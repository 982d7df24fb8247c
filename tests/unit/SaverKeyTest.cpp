// The watcher's key against a process of another user that holds the same abstract name: it
// is never taken for this user's watcher, and the user is told who holds it. Needs root, to
// run a process as another user.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "saver/WatcherKey.h"
#include "tests/support/Fixtures.h"

namespace lv::testing {
namespace {

using namespace saver;

constexpr uid_t kOtherUser = 65534;

TEST(SaverKey, AnotherUsersHolderIsNoWatcherOfOurs) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  fixtures::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  // The other user's process takes the name and holds it until the pipe closes.
  int ready[2], hold[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::close(hold[1]);
    // Its real id stays ours, so it takes our name; the kernel reports its effective id, as
    // for any process of that user that bound the name on purpose.
    const bool switched = ::setresgid(0, kOtherUser, 0) == 0 && ::setresuid(0, kOtherUser, 0) == 0;
    const WatcherKey key;
    const char held = !switched ? 's' : key.Held() ? 'y' : 'n';
    char end = 0;
    if (::write(ready[1], &held, 1) != 1 || ::read(hold[0], &end, 1) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(hold[0]);
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  if (held == 's') {
    ::close(hold[1]);
    ::waitpid(other, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    GTEST_SKIP() << "this root may not take another user's id";
  }
  EXPECT_EQ(held, 'y');

  EXPECT_FALSE(WatcherRuns());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(StopWatcher());  // nothing of ours to stop: no "quit" sent, no wait
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_NE(KeyTakenByOther().find("uid " + std::to_string(kOtherUser)), std::string::npos)
      << KeyTakenByOther();
  EXPECT_FALSE(WatcherKey().Held());

  ::close(hold[1]);
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(KeyTakenByOther(), "");
  ::close(ready[0]);
  ::close(ready[1]);
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace lv::testing
