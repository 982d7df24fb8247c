// Per-user keys: one holder at a time, let go when the holder goes (also when it was killed
// and left its files), requests only through the holder's own socket, and a folder that is not
// the user's own and closed to others is never used.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/UserKey.h"
#include "tests/support/Fixtures.h"

namespace lv::platform {
namespace {

namespace fs = std::filesystem;

// A scratch $XDG_RUNTIME_DIR for the test's keys.
class UserKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }
  fs::path Folder() const { return dir_ / "run" / "lumivane"; }

  fixtures::TempDir dir_;
};

TEST_F(UserKeyTest, OneHolderAtATimeAndFreeOnceItGoes) {
  {
    UserKey key("Show");
    ASSERT_TRUE(key.Held()) << key.Problem();
    EXPECT_TRUE(UserKeyHeld("Show"));
    struct stat folder {};
    ASSERT_EQ(::stat(Folder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    const UserKey second("Show");
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Taken());
    EXPECT_EQ(second.Problem(), "");
    EXPECT_TRUE(UserKey("Other").Held());  // keys of other names are free
  }
  EXPECT_FALSE(UserKeyHeld("Show"));
  EXPECT_TRUE(fs::is_empty(Folder()));  // the holder took its files along
  EXPECT_TRUE(UserKey("Show").Held());
}

TEST_F(UserKeyTest, AKilledHoldersFilesAreTakenOver) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    UserKey key("Watcher");
    const char held = key.Held() && key.Listen() >= 0 ? 'y' : 'n';
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  EXPECT_TRUE(UserKeyHeld("Watcher"));
  const int connected = ConnectToUserKey("Watcher");
  EXPECT_GE(connected, 0);
  ::close(connected);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  // Its lock and socket files stay, held by nobody and heard by nobody.
  EXPECT_TRUE(fs::exists(Folder() / "Watcher.lock"));
  EXPECT_TRUE(fs::exists(Folder() / "Watcher.socket"));
  EXPECT_FALSE(UserKeyHeld("Watcher"));
  EXPECT_EQ(ConnectToUserKey("Watcher"), -1);

  UserKey key("Watcher");
  ASSERT_TRUE(key.Held()) << key.Problem();
  const int listening = key.Listen();
  ASSERT_GE(listening, 0);
  const int client = ConnectToUserKey("Watcher");
  ASSERT_GE(client, 0);
  EXPECT_EQ(::send(client, "x", 1, 0), 1);
  const int accepted = ::accept(listening, nullptr, nullptr);
  EXPECT_GE(accepted, 0);
  ::close(accepted);
  ::close(client);
}

TEST_F(UserKeyTest, AHolderThatDoesNotAcceptIsNeverWaitedFor) {
  UserKey key("Busy");
  ASSERT_GE(key.Listen(), 0);
  // The backlog fills; the next connection fails at once instead of waiting.
  std::vector<int> clients;
  for (int socket; clients.size() < 64 && (socket = ConnectToUserKey("Busy")) >= 0;)
    clients.push_back(socket);
  EXPECT_LT(clients.size(), 64u);
  for (const int socket : clients) ::close(socket);
}

// A folder that is not the user's own, or open to others, is never used: its keys could be
// taken or held open by another user.
TEST_F(UserKeyTest, AFolderOthersCanReachIsRefusedAndNamed) {
  ASSERT_TRUE(UserKey("Show").Held());
  ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
  UserKey open("Show");
  EXPECT_FALSE(open.Held());
  EXPECT_FALSE(open.Taken());
  EXPECT_NE(open.Problem().find("open to other users (mode 0755)"), std::string::npos)
      << open.Problem();
  EXPECT_NE(open.Problem().find(Folder().string()), std::string::npos) << open.Problem();
  EXPECT_EQ(UserKeyProblem(), open.Problem());
  EXPECT_FALSE(UserKeyHeld("Show"));

  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
  ASSERT_EQ(::chmod(Folder().c_str(), 0700), 0);
  ASSERT_EQ(::chown(Folder().c_str(), 65534, 65534), 0);
  const UserKey others("Show");
  EXPECT_FALSE(others.Held());
  EXPECT_NE(others.Problem().find("belongs to another user (uid 65534)"), std::string::npos)
      << others.Problem();
  EXPECT_EQ(ConnectToUserKey("Show"), -1);
}

}  // namespace
}  // namespace lv::platform
