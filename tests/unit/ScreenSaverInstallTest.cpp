// The "install" verb's edit of ~/.xscreensaver: a table of files before and after, then the
// verb itself on a scratch HOME with and without xscreensaver on the PATH.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/ScreenSaverInstall.h"
#include "tests/support/Fixtures.h"

namespace lv::platform {
namespace {

namespace fs = std::filesystem;

// `before` and `after` are whole file texts, compared byte for byte, so spacing, comments and
// untouched settings count too. An empty `before` is how a case says that there is no file yet.
// `what` only names the case in a failure.
struct PrefsCase {
  const char* what;
  const char* show;
  const char* before;
  const char* after;
};

// The programs list as xscreensaver writes it: one entry a line, each ended by "\n" and a
// continuation backslash but the last.
#define LIST_HEAD "programs:\t\t\t\t\t\t\t\t      \\\n"
// The escapes at the end stand for two different things in the file: `\\n` is the two characters
// backslash and n, which close the entry, while `\\\n` is a backslash and a real line end, which
// continue the setting on the next line.
#define MAZE "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
// The leading "-" disables an entry in xscreensaver, but the entry keeps its place in the
// numbering, so `selected` has to count it.
#define GL_DISABLED "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
// Left without a line end, so each case decides what follows: "\\\n" continues the list with
// another entry, a bare "\n" ends it.
#define QIX "  \"Qix (solid)\" \t\tqix --root -solid\t\t    \\n"
// The entry as the edit writes it: the name in double quotes is the file's name without folder and
// extension, and the path is single-quoted for the shell. It ends in a plain line end with no
// continuation, so it can stand only last in a list.
#define BEACH "\t\t\t\t\"beach\" '/home/ann/Shows/beach.scr'\t\\n\n"

// `selected` is the show's position in the list counted from zero. In the second case maze is 0,
// the disabled superquadrics 1 and qix 2, so the added show gets 3; where the show is already
// listed after maze alone, it gets 1 and the list stays as it is.
const PrefsCase kCases[] = {
    {"no file: a minimal one", "/home/ann/Shows/beach.scr", "",
     "programs:\t\t\\\n" BEACH "mode:\t\tone\nselected:\t0\n"},
    {"a file the settings tool wrote: the show added last and selected",
     "/home/ann/Shows/beach.scr",
     "# XScreenSaver Preferences File\n\ntimeout:\t0:10:00\nmode:\t\trandom\nselected:\t-1\n"
     "\n" LIST_HEAD MAZE GL_DISABLED QIX "\n\n\npointerPollTime:\t0:00:05\n",
     "# XScreenSaver Preferences File\n\ntimeout:\t0:10:00\nmode:\t\tone\nselected:\t3\n"
     "\n" LIST_HEAD MAZE GL_DISABLED QIX "\\\n" BEACH "\n\npointerPollTime:\t0:00:05\n"},
    {"the show already listed, even disabled: only selected", "/home/ann/Shows/beach.scr",
     "mode:\t\tblank\n" LIST_HEAD MAZE "-\t\"beach\" '/home/ann/Shows/beach.scr'  \\n\\\n" QIX
     "\nselected:\t0\n",
     "mode:\t\tone\n" LIST_HEAD MAZE "-\t\"beach\" '/home/ann/Shows/beach.scr'  \\n\\\n" QIX
     "\nselected:\t1\n"},
    {"a one-line list without a closing \\n, no mode, no selection", "/home/ann/Shows/beach.scr",
     "lock:\t\tFalse\nprograms: maze --root\ntimeout:\t0:05:00",
     "lock:\t\tFalse\nprograms: maze --root \\n\\\n" BEACH
     "timeout:\t0:05:00\nmode:\t\tone\nselected:\t1\n"},
    {"a setting left continued at the file's end still ends before the added ones",
     "/home/ann/Shows/beach.scr", "lock:\t\tFalse\ntimeout:\t0:05:00 \\",
     "lock:\t\tFalse\ntimeout:\t0:05:00 \\\n\nprograms:\t\t\\\n" BEACH
     "mode:\t\tone\nselected:\t0\n"},
    {"a replaced setting takes its continuation lines along", "/home/ann/Shows/beach.scr",
     "mode:\t\trandom \\\n\tprograms: qix\nlock:\t\tFalse\n",
     "mode:\t\tone\nlock:\t\tFalse\nprograms:\t\t\\\n" BEACH "selected:\t0\n"},
    {"a setting's name inside the list is not a setting", "/home/ann/Shows/beach.scr",
     LIST_HEAD "\t\t\t\tmode: x\t\\n\\\n" QIX "\nmode:\t\trandom\n",
     LIST_HEAD "\t\t\t\tmode: x\t\\n\\\n" QIX "\\\n" BEACH "mode:\t\tone\nselected:\t2\n"},
    {"a setting held twice: every copy changed, continuation lines and all",
     "/home/ann/Shows/beach.scr",
     "mode:\t\trandom\nselected:\t4\nprograms: qix\nmode: \\\n  blank\nselected: 1\n",
     "mode:\t\tone\nselected:\t1\nprograms: qix \\n\\\n" BEACH "mode:\t\tone\nselected:\t1\n"},
    // xscreensaver continues a line only where "\\\n" ends it, so the list's continued lines
    // end so; every other line keeps its CRLF.
    {"CRLF line ends: kept, the added lines' too, the list read whole and continued with LF",
     "/home/ann/Shows/beach.scr",
     "timeout:\t0:10:00\r\nmode:\t\trandom\r\nprograms:\t\t\\\r\n\t\tmaze --root\t\\n\\\r\n"
     "\t\tqix --root\t\\n\r\n\r\nlock:\t\tFalse\r\n",
     "timeout:\t0:10:00\r\nmode:\t\tone\r\nprograms:\t\t\\\n\t\tmaze --root\t\\n\\\n"
     "\t\tqix --root\t\\n\\\n\t\t\t\t\"beach\" '/home/ann/Shows/beach.scr'\t\\n\r\n\r\n"
     "lock:\t\tFalse\r\nselected:\t2\r\n"},
    {"CRLF and no end on the last line: the added lines end as the file's do",
     "/home/ann/Shows/beach.scr", "lock:\t\tFalse\r\nmode:\t\trandom",
     "lock:\t\tFalse\r\nmode:\t\tone\r\nprograms:\t\t\\\n"
     "\t\t\t\t\"beach\" '/home/ann/Shows/beach.scr'\t\\n\r\nselected:\t0\r\n"},
    {"CRLF, the show listed already but unreadable to xscreensaver: the list mended",
     "/home/ann/Shows/beach.scr",
     "programs:\t\t\\\r\n\t\t\t\t\"beach\" '/home/ann/Shows/beach.scr'\t\\n\r\nmode:\t\tone\r\n"
     "selected:\t0\r\n",
     "programs:\t\t\\\n\t\t\t\t\"beach\" '/home/ann/Shows/beach.scr'\t\\n\r\nmode:\t\tone\r\n"
     "selected:\t0\r\n"},
    {"a CR without its LF at the file's end: the line ended with CRLF, read alike twice",
     "/home/ann/Shows/beach.scr", "lock:\t\tFalse\ntimeout:\t0:05:00 \\\r",
     "lock:\t\tFalse\ntimeout:\t0:05:00 \\\r\n\nprograms:\t\t\\\n" BEACH
     "mode:\t\tone\nselected:\t0\n"},
    {"already selected, no end on the last line: left byte for byte", "/home/ann/Shows/beach.scr",
     "programs:\t\t\\\n" BEACH "mode:\t\tone\nselected:\t0",
     "programs:\t\t\\\n" BEACH "mode:\t\tone\nselected:\t0"},
    {"quotes in the path: quoted for the shell, left out of the name",
     "/home/ann/Ann's \"best\".scr", "",
     "programs:\t\t\\\n\t\t\t\t\"Ann's best\" '/home/ann/Ann'\"'\"'s \"best\".scr'\t\\n\n"
     "mode:\t\tone\nselected:\t0\n"},
};

// Each case runs the edit twice, the second time on its own result, because a user may install the
// same show again: the list must not grow and no byte may change.
TEST(XScreenSaverPrefs, TheShowIsListedOnceAndSelected) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto after = SelectShowInXScreenSaverPrefs(c.before, c.show);
    // Stops the test here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, c.after);
    // This compares an optional with a string, so a refusal on the second pass fails here too
    // instead of being dereferenced.
    EXPECT_EQ(SelectShowInXScreenSaverPrefs(*after, c.show), *after) << "not idempotent";
  }
}

// Each path holds one character that a list entry cannot carry: a backslash, a line end or a TAB.
// The settings text is empty, so nothing but the path can cause the refusal.
TEST(XScreenSaverPrefs, PathsTheFileCannotHoldAreRefused) {
  for (const char* show : {"/home/ann/a\\b.scr", "/home/ann/a\nb.scr", "/home/ann/a\tb.scr"}) {
    EXPECT_FALSE(SelectShowInXScreenSaverPrefs("", show).has_value()) << show;
  }
}

// Gives the verb a HOME and a PATH inside a temporary folder, so it neither touches the user's own
// settings nor finds programs installed on the machine. Tests put on the PATH just what they need.
class InstallScreenSaverTest : public ::testing::Test {
 protected:
  // PATH is replaced, not extended: an xscreensaver installed on the machine would otherwise be
  // found and the test without one would fail.
  void SetUp() override {
    fs::create_directories(root / "home");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Shows");
    // One byte is enough content, as the tests need only a show file that exists.
    fixtures::WriteFile(root / "Shows/beach.scr", {'s'});
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("PATH", (root / "bin").c_str(), 1);
  }
  // The environment belongs to the whole process, so later tests would inherit the scratch PATH,
  // whose folder goes away with `root`.
  void TearDown() override { ::setenv("PATH", path_.c_str(), 1); }

  // An executable of that name on the PATH.
  void AddProgram(const char* name) {
    fixtures::WriteFile(root / "bin" / name, {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h'});
    // permissions() replaces the mode by default, so the file ends up with read, write and execute
    // for its owner and nothing for others.
    fs::permissions(root / "bin" / name, fs::perms::owner_all);
  }
  void AddXScreenSaver() { AddProgram("xscreensaver"); }
  // Reads through a symbolic link at `prefs`, so the tests with linked settings see the contents
  // of the file it leads to.
  std::string Prefs() const {
    const auto bytes = fixtures::ReadFile(prefs);
    return std::string(bytes.begin(), bytes.end());
  }

  // The names in the home folder and its subfolders that hold ".lumivane-": temporary files
  // left behind, or planted there.
  std::vector<std::string> TemporaryNames() const {
    std::vector<std::string> names;
    // The iterator does not descend into linked folders by default, so a link out of the home
    // folder adds no names from there.
    for (const auto& entry : fs::recursive_directory_iterator(root / "home")) {
      const std::string name = entry.path().filename().string();
      if (name.find(".lumivane-") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // Has to be declared before `prefs` and `show`, which are initialized from it in declaration
  // order.
  fixtures::TempDir root;
  const fs::path prefs = root / "home/.xscreensaver";
  const std::string show = (root / "Shows/beach.scr").string();

 private:
  // Taken when the fixture is constructed, before SetUp() changes PATH, and copied into a string
  // because setenv() may invalidate the pointer getenv() returned.
  const std::string path_ = std::getenv("PATH");
};

// MATE's and Xfce's daemons start no program outside their own system folders, so with only
// them on the PATH nothing is written anywhere in the home folder, and the user is told why.
TEST_F(InstallScreenSaverTest, WithoutXScreenSaverNothingChangesAndTheUserIsTold) {
  AddProgram("mate-screensaver");
  AddProgram("xfce4-screensaver");
  // The returned text is what the user is told; an empty optional means that there is nothing to
  // report.
  const auto refused = InstallScreenSaver(show);
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("xscreensaver, which is not on the PATH"), std::string::npos) << *refused;
  // Has to come before the test writes its own settings file, after which the folder is no longer
  // empty.
  EXPECT_TRUE(fs::is_empty(root / "home"));
  // The second run covers a user who already has settings: they must stay byte for byte, just as
  // none were created above.
  fixtures::WriteFile(prefs, {'m', 'o', 'd', 'e', ':', ' ', 'o', 'f', 'f', '\n'});
  InstallScreenSaver(show);
  EXPECT_EQ(Prefs(), "mode: off\n");
}

TEST_F(InstallScreenSaverTest, ARelativeShowPathIsWrittenAbsoluteOnce) {
  AddXScreenSaver();
  // The working folder is shared by the whole process, so it is put back before the expectations
  // run.
  const fs::path previous = fs::current_path();
  fs::current_path(root / "Shows");
  InstallScreenSaver("beach.scr");
  // The same show by its absolute path. Had the first call written "beach.scr" as given, this one
  // would not recognise the entry and would list the show a second time.
  InstallScreenSaver(show);
  fs::current_path(previous);
  EXPECT_EQ(Prefs(), *SelectShowInXScreenSaverPrefs("", show));
}

TEST_F(InstallScreenSaverTest, AMissingShowChangesNothing) {
  AddXScreenSaver();
  // xscreensaver is on the PATH here, so the absent show is the only thing that can stop the verb.
  InstallScreenSaver((root / "Shows/gone.scr").string());
  EXPECT_FALSE(fs::exists(prefs));
}

TEST_F(InstallScreenSaverTest, AnExistingFileKeepsItsModeAndItsLink) {
  AddXScreenSaver();
  const fs::path real = root / "home/dotfiles/xscreensaver";
  fs::create_directories(real.parent_path());
  fixtures::WriteFile(real, {'l', 'o', 'c', 'k', ':', ' ', 'T', 'r', 'u', 'e', '\n'});
  // Mode 0600 is narrower than the 0644 a new file gets under the usual umask, so a replacement
  // that did not carry the mode over would show below.
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, prefs);

  InstallScreenSaver(show);
  // Writing a new file over the link's own name would leave a regular file here and the dotfile
  // unchanged.
  EXPECT_TRUE(fs::is_symlink(prefs));
  EXPECT_EQ(Prefs(), *SelectShowInXScreenSaverPrefs("lock: True\n", show));
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// What lies at ~/.xscreensaver or beside it before the verb runs, and what the verb makes of
// it: the show added to the settings `installedFrom` (through a link, which stays, into the
// file it leads to, which the verb then names), or a refusal naming the file with `refusal`
// and everything left as it was.
struct OddSettings {
  const char* what;
  // Runs once the home folder and `outside` have been made afresh, with nothing at `prefs` yet.
  // `outside` lies beside the home folder and holds a single file, "victim".
  std::function<void(const fs::path& prefs, const fs::path& outside)> plant;
  // Null where a refusal is expected; each row sets either this or `refusal`. An empty string is
  // not null: it means the show is installed as into an empty file.
  const char* installedFrom;
  const char* refusal;
};

const OddSettings kOddSettings[] = {
    {"a link planted at the old temporary name: never written through",
     [](const fs::path& prefs, const fs::path& outside) {
       fixtures::WriteFile(prefs, {'l', 'o', 'c', 'k', ':', ' ', 'T', 'r', 'u', 'e', '\n'});
       // Opening this name plainly for writing would follow the link and change "victim". The link
       // itself must survive, as its name is among those compared before and after.
       fs::create_symlink(outside / "victim", prefs.string() + ".lumivane-new");
     },
     "lock: True\n", nullptr},
    {"an empty file: the show selected as when there is none",
     [](const fs::path& prefs, const fs::path&) { fixtures::WriteFile(prefs, {}); }, "", nullptr},
    {"a folder", [](const fs::path& prefs, const fs::path&) { fs::create_directory(prefs); },
     nullptr, "is not a regular file"},
    {"a link to a device",
     [](const fs::path& prefs, const fs::path&) { fs::create_symlink("/dev/null", prefs); },
     nullptr, "is not a regular file"},
    {"a link to a folder outside",
     [](const fs::path& prefs, const fs::path& outside) { fs::create_symlink(outside, prefs); },
     nullptr, "is not a regular file"},
    {"a relative link into a dotfiles folder, as dotfile managers make: followed, kept",
     [](const fs::path& prefs, const fs::path&) {
       fs::create_directory(prefs.parent_path() / "dotfiles");
       fixtures::WriteFile(prefs.parent_path() / "dotfiles/xscreensaver",
                           {'l', 'o', 'c', 'k', ':', ' ', 'T', 'r', 'u', 'e', '\n'});
       // A relative target counts from the link's own folder, not from the working folder, so this
       // row fails if the verb resolves it against the latter.
       fs::create_symlink("dotfiles/xscreensaver", prefs);
     },
     "lock: True\n", nullptr},
    {"a link that leads nowhere: refused, nothing made where it leads",
     [](const fs::path& prefs, const fs::path& outside) {
       // Writing through this link would create "gone" in `outside`, which the count of entries
       // there would show.
       fs::create_symlink(outside / "gone", prefs);
     },
     nullptr, "is a symbolic link to "},
    {"a read-only file: refused, even for root",
     [](const fs::path& prefs, const fs::path&) {
       fixtures::WriteFile(prefs, {'l', 'o', 'c', 'k', ':', ' ', 'T', 'r', 'u', 'e', '\n'});
       // Root may write whatever the mode says, so a failed open cannot be what refuses this file:
       // the mode itself has to be looked at.
       fs::permissions(prefs, fs::perms::owner_read | fs::perms::group_read);
     },
     nullptr, "is read-only"},
};

TEST_F(InstallScreenSaverTest, OddSettingsFilesAreNeverWrittenThrough) {
  AddXScreenSaver();
  const fs::path outside = root / "outside";
  for (const auto& c : kOddSettings) {
    SCOPED_TRACE(c.what);
    // All rows share one fixture, so both folders start over for each. remove_all() deletes a link
    // and not its target, which leaves /dev/null alone.
    fs::remove_all(root / "home");
    fs::remove_all(outside);
    fs::create_directories(root / "home");
    fs::create_directories(outside);
    fixtures::WriteFile(outside / "victim", {'v', '\n'});
    c.plant(prefs, outside);
    // Taken after planting, so a planted name is expected to remain while a new one counts as left
    // behind.
    const auto planted = TemporaryNames();
    // symlink_status() does not follow links, so a link replaced by a regular file is seen as a
    // change of type.
    const auto type = fs::symlink_status(prefs).type();
    // is_regular_file() does follow links, so a linked file is read, while a folder, a device or a
    // link to nothing gives an empty text instead of a failed read.
    const auto contents = [&] { return fs::is_regular_file(prefs) ? Prefs() : std::string(); };
    const std::string before = contents();

    const auto message = InstallScreenSaver(show);
    EXPECT_EQ(fs::symlink_status(prefs).type(), type);
    if (c.refusal != nullptr) {
      ASSERT_TRUE(message.has_value());
      EXPECT_NE(message->find(prefs.string() + " " + c.refusal), std::string::npos) << *message;
      EXPECT_EQ(contents(), before);
    } else {
      EXPECT_EQ(Prefs(), *SelectShowInXScreenSaverPrefs(c.installedFrom, show));
      // Success through a link still returns a message, because the file changed is not the one
      // the user knows by name; success on a plain file returns none.
      if (type == fs::file_type::symlink) {
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, prefs.string() +
                                " is a symbolic link; the screen saver was installed in the "
                                "file it leads to, " +
                                fs::canonical(prefs).string());
      } else {
        EXPECT_FALSE(message.has_value()) << *message;
      }
    }
    EXPECT_EQ(fixtures::ReadFile(outside / "victim"), fixtures::Bytes({'v', '\n'}));
    // Just "victim": a second entry would mean that the verb made something outside the home
    // folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    EXPECT_EQ(TemporaryNames(), planted) << "a temporary file was left";
  }
}

TEST_F(InstallScreenSaverTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  AddXScreenSaver();
  ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
  // Only a guard, so a verb that waits on the FIFO fails here rather than hanging the run:
  // after a long grace the FIFO gets a writer that closes at once, which ends any wait.
  std::atomic<bool> returned{false};
  // A plain bool is enough, as it is read only after join(); `returned` is atomic because both
  // threads use it while running.
  bool rescued = false;
  std::thread guard([&] {
    // 300 waits of 100 ms give the verb about 30 seconds, yet the guard ends within about 100 ms
    // of its return.
    for (int i = 0; i < 300 && !returned; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (returned) return;
    rescued = true;
    // With O_NONBLOCK this open fails at once when nobody is reading, so the guard cannot get
    // stuck itself. If the verb is waiting, the open releases it and the close gives it an end of
    // file.
    const int fd = ::open(prefs.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  const auto refused = InstallScreenSaver(show);
  returned = true;
  // Joined before any ASSERT can leave the test: destroying a thread that is still joinable ends
  // the whole process.
  guard.join();
  EXPECT_FALSE(rescued) << "the verb waited for a writer";
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find(prefs.string() + " is not a regular file"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(prefs));
  EXPECT_TRUE(TemporaryNames().empty());
}

}  // namespace
}  // namespace lv::platform
