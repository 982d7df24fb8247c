// The watcher's settings file: waits as users write them, bad lines named with their
// defaults kept, the file written whole and read back, and the autostart entry's Exec and
// TryExec lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "saver/Autostart.h"
#include "saver/SaverSettings.h"
#include "tests/support/Fixtures.h"

namespace lv::testing {
namespace {

using namespace saver;
using std::chrono::milliseconds;

// Covers the way settings travel between text and SaverSettings, and the autostart entry made for
// a program's path. Waits are parsed and written back by themselves, ParseSettings is given texts
// in memory, and ReadSettings, WriteSettings and RemoveSettings work on a real file. That file
// lies below XDG_CONFIG_HOME, so each file test points the variable at a scratch folder before its
// first call and unsets it at the end. The variable belongs to the whole process, so these tests
// must not run side by side in one process.
struct WaitCase {
  const char* text;
  std::optional<long> milliseconds;
};

class SaverWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SaverWait, MinutesAreReadAsUsersWriteThem) {
  const auto wait = ParseWaitMinutes(GetParam().text);
  // Stops the test when one side has a value and the other has none, so the dereferences below
  // have something to read.
  ASSERT_EQ(wait.has_value(), GetParam().milliseconds.has_value()) << GetParam().text;
  if (!wait) return;
  EXPECT_EQ(wait->count(), *GetParam().milliseconds);
  // What is written reads back the same.
  EXPECT_EQ(ParseWaitMinutes(WaitMinutesText(*wait)), wait);
}

// A minute is 60000 ms: "0.017" gives 1020, not rounded to a whole second, and "9999" gives
// 599940000. Spaces around the number and a point without digits on one side are taken. "0.01"
// would be 600 ms and is too short, and "10000" is too long. Signs, exponents, a decimal comma and
// words such as "inf" are refused rather than read up to the first odd character.
INSTANTIATE_TEST_SUITE_P(
    Texts, SaverWait,
    ::testing::Values(WaitCase{"10", 600000}, WaitCase{"0.05", 3000}, WaitCase{" 2.5 ", 150000},
                      WaitCase{"1.", 60000}, WaitCase{".5", 30000}, WaitCase{"9999", 599940000},
                      WaitCase{"0.017", 1020}, WaitCase{"0.01", std::nullopt},
                      WaitCase{"0", std::nullopt}, WaitCase{"10000", std::nullopt},
                      WaitCase{"-1", std::nullopt}, WaitCase{"1e3", std::nullopt},
                      WaitCase{"2,5", std::nullopt}, WaitCase{"1.2.3", std::nullopt},
                      WaitCase{".", std::nullopt}, WaitCase{"", std::nullopt},
                      WaitCase{"ten", std::nullopt}, WaitCase{"inf", std::nullopt}));

// A text with a single bad line. The settings in kept are those expected afterwards, so the good
// lines around the bad one must still count.
struct BadContentCase {
  const char* text;
  const char* problem;  // a piece of the one message the file gives
  SaverSettings kept;
};

class SaverSettingsBadContent : public ::testing::TestWithParam<BadContentCase> {};

TEST_P(SaverSettingsBadContent, TheLineIsNamedAndItsDefaultKept) {
  const SettingsRead read = ParseSettings(GetParam().text, "saver.conf");
  // Exactly one message, asserted before the message is indexed below.
  ASSERT_EQ(read.Problems.size(), 1u) << GetParam().text;
  EXPECT_NE(read.Problems[0].find(GetParam().problem), std::string::npos) << read.Problems[0];
  // rfind with position 0 can match just at the start, so this asks whether the message begins
  // with the file's name and a line number.
  EXPECT_EQ(read.Problems[0].rfind("saver.conf, line ", 0), 0u) << read.Problems[0];
  EXPECT_EQ(read.Settings.Show, GetParam().kept.Show);
  EXPECT_EQ(read.Settings.Wait, GetParam().kept.Wait);
  EXPECT_EQ(read.Settings.LockOnResume, GetParam().kept.LockOnResume);
}

const SaverSettings kDefaults;
// What remains when the show's line is good and the other settings are at their defaults.
const SaverSettings kBeach{"/s/Beach.scr", kDefaultWait, false};

INSTANTIATE_TEST_SUITE_P(
    Lines, SaverSettingsBadContent,
    ::testing::Values(
        BadContentCase{"show = /s/Beach.scr\nwait = soon\n", "line 2: the wait \"soon\"", kBeach},
        BadContentCase{"show = /s/Beach.scr\nwait = 0\n", "10 minutes kept", kBeach},
        BadContentCase{"show = /s/Beach.scr\nwait = 3\nwait = -3\n", "line 3", kBeach},
        BadContentCase{"show = Beach.scr\n", "not an absolute path", kDefaults},
        BadContentCase{"show = /s/Beach.scr\nlock-on-resume = maybe\n", "false kept", kBeach},
        BadContentCase{"show = /s/Beach.scr\ncolour = red\n", "\"colour\" is no setting", kBeach},
        BadContentCase{"show /s/Beach.scr\n", "is no setting", kDefaults},
        BadContentCase{"\xff\xfe\n", "line 1", kDefaults}));

TEST(SaverSettingsFile, WrittenWholeAndReadBackWithCommentsAndCrlfLines) {
  fixtures::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  EXPECT_FALSE(ReadSettings().Exists);
  // The path holds an equals sign, spaces and an apostrophe, so the reader has to split the line
  // at its first equals sign and take the rest as it stands. The wait makes the trip through
  // minutes: 3000 ms is 0.05.
  const SaverSettings settings{"/shows/Ann's = show.scr", milliseconds(3000), true};
  ASSERT_EQ(WriteSettings(settings), "");
  EXPECT_EQ(SettingsPath(), (home / "lumivane/saver.conf").string());
  // The folder must be open to its owner alone. The mask leaves out the set-id and sticky bits,
  // which the folder could have taken over from its parent.
  EXPECT_EQ(std::filesystem::status(home / "lumivane").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  SettingsRead read = ReadSettings();
  EXPECT_TRUE(read.Exists);
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_EQ(read.Settings.Show, settings.Show);
  EXPECT_EQ(read.Settings.Wait, settings.Wait);
  EXPECT_TRUE(read.Settings.LockOnResume);
  // Nothing but the file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home / "lumivane"),
                          std::filesystem::directory_iterator()),
            1);

  // Each line ends in \r\n, so a reader that splits at \n must also drop the \r, or the show would
  // be "/a b.scr\r". The text also has a comment, an empty line, an indented line and signs
  // without spaces; 0.5 minutes is 30000 ms.
  read = ParseSettings("# mine\r\n\r\n  wait=0.5\r\nshow=/a b.scr\r\nlock-on-resume = no\r\n",
                       "saver.conf");
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_EQ(read.Settings.Show, "/a b.scr");
  EXPECT_EQ(read.Settings.Wait, milliseconds(30000));

  // Removing the settings takes the folder along too, here one that held nothing but the file.
  EXPECT_EQ(RemoveSettings(), "");
  EXPECT_FALSE(std::filesystem::exists(home / "lumivane"));
  ::unsetenv("XDG_CONFIG_HOME");
}

// Files no settings window writes: a settings file is a few lines, so whatever the file holds
// costs no more than reading its first kSettingsLimit bytes, and says a few lines at most.
struct OddFileCase {
  const char* name;
  std::string head;      // the file's first bytes
  // Zero, or any size not above the head's, leaves the file at just the head.
  std::uintmax_t size;   // the file's size: the head, then zero bytes up to it
  const char* show;      // the show kept
  std::size_t problems;  // how many messages
  const char* problem;   // a piece of the last message; empty: none
};

class SaverSettingsOddFile : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(SaverSettingsOddFile, IsReadWithinTheLimitAndSaysLittle) {
  const OddFileCase& c = GetParam();
  fixtures::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  std::filesystem::create_directories(home / "lumivane");
  const auto path = home / "lumivane/saver.conf";
  // The stream is a temporary, closed at the end of this statement, so the head is in the file
  // before it is resized and read.
  std::ofstream(path, std::ios::binary) << c.head;
  // Growing a file this way fills it with zero bytes, so a huge file needs no buffer of that size
  // in the test.
  if (c.size > c.head.size()) std::filesystem::resize_file(path, c.size);
  const SettingsRead read = ReadSettings();
  EXPECT_EQ(read.Settings.Show, c.show);
  ASSERT_EQ(read.Problems.size(), c.problems) << c.name;
  // back() needs at least one message, so rows that expect none skip this.
  if (c.problems > 0) {
    EXPECT_NE(read.Problems.back().find(c.problem), std::string::npos) << read.Problems.back();
    // Bounds each message, so that a very long bad line cannot be quoted whole.
    for (const auto& problem : read.Problems) EXPECT_LT(problem.size(), 400u) << c.name;
  }
  ::unsetenv("XDG_CONFIG_HOME");
}

// Random bytes, the same in every run.
std::string Noise(std::size_t size) {
  // A linear congruential generator whose state wraps at 32 bits, which is well defined for
  // unsigned numbers. The byte comes from bits 23 to 30, as the low bits of such a generator
  // repeat after short periods. The first state is 3554416254; shifted by 23 it is 423, and its
  // low eight bits are 167.
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (auto& byte : bytes) byte = static_cast<char>((state = state * 1103515245 + 12345) >> 23);
  return bytes;
}

// Each line is two bytes, so a size of 100 gives 50 bad lines; an odd size is passed by one byte.
std::string ShortBadLines(std::size_t size) {
  std::string lines;
  while (lines.size() < size) lines += "x\n";
  return lines;
}

constexpr std::uintmax_t kMiB = 1024 * 1024;

// Fifty bad lines give kProblemsSaid messages and one more that counts the other 40, so ten are
// told one by one. A file above the limit adds a last message about the KiB read, hence the + 2
// where bad lines abound. In the two rows padded with zero bytes that message is the only one: the
// line cut by the limit is not reported as bad as well. Control characters in a path are kept, as
// the show's name may hold them.
INSTANTIATE_TEST_SUITE_P(
    Files, SaverSettingsOddFile,
    ::testing::Values(
        OddFileCase{"ByteOrderMark", "\xEF\xBB\xBFshow = /s/Beach.scr\n", 0, "/s/Beach.scr", 0, ""},
        OddFileCase{"EscapesInTheShowsPath", "show = /x\033]0;PWNED\007\033[2J.scr\n", 0,
                    "/x\033]0;PWNED\007\033[2J.scr", 0, ""},
        OddFileCase{"RandomBytes", Noise(4 * kMiB), 0, "", kProblemsSaid + 2, "KiB are read"},
        OddFileCase{"AHugeLine", "show = /s/Beach.scr\nwait = 1", 50 * kMiB, "/s/Beach.scr", 1,
                    "KiB are read"},
        OddFileCase{"ManyShortBadLines", ShortBadLines(8 * kMiB), 0, "", kProblemsSaid + 2,
                    "KiB are read"},
        OddFileCase{"TooManyBadLinesWithinTheLimit", ShortBadLines(100), 0, "", kProblemsSaid + 1,
                    "40 more bad lines"},
        OddFileCase{"AHundredMegabytes", "show = /s/Beach.scr\n", 100 * kMiB, "/s/Beach.scr", 1,
                    "KiB are read"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaverSettingsFile, ALinkedFileStaysALink) {
  fixtures::TempDir home;
  ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  std::filesystem::create_directories(home / "config/lumivane");
  std::filesystem::create_directories(home / "dotfiles");
  std::ofstream(home / "dotfiles/saver.conf") << "wait = 5\n";
  // The settings file is a link into another folder, as users have who keep their configuration
  // elsewhere. Renaming a new file over the link would replace it, so the write has to reach the
  // file it leads to.
  std::filesystem::create_symlink(home / "dotfiles/saver.conf",
                                  home / "config/lumivane/saver.conf");
  ASSERT_EQ(WriteSettings(kBeach), "");
  EXPECT_TRUE(std::filesystem::is_symlink(home / "config/lumivane/saver.conf"));
  // Reading follows the link, so finding the new show means that the linked file was written.
  EXPECT_EQ(ReadSettings().Settings.Show, kBeach.Show);
  // A link that leads nowhere is refused, not replaced.
  std::filesystem::remove(home / "dotfiles/saver.conf");
  EXPECT_NE(WriteSettings(kBeach).find("which does not exist"), std::string::npos);
  // is_symlink looks at the link itself, so it is true even though the target is gone; exists
  // would follow the link and be false.
  EXPECT_TRUE(std::filesystem::is_symlink(home / "config/lumivane/saver.conf"));
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SaverSettingsFile, AFileThatCannotBeReadIsNamedAndTheDefaultsKept) {
  fixtures::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  // A folder in the file's place cannot be read as a file even by root, whom permission bits would
  // not stop.
  std::filesystem::create_directories(home / "lumivane/saver.conf");
  const SettingsRead read = ReadSettings();
  ASSERT_EQ(read.Problems.size(), 1u);
  EXPECT_NE(read.Problems[0].find(SettingsPath()), std::string::npos);
  EXPECT_EQ(read.Settings.Show, "");
  EXPECT_EQ(read.Settings.Wait, kDefaultWait);
  EXPECT_NE(WriteSettings(kBeach), "");
  ::unsetenv("XDG_CONFIG_HOME");
}

// The entry runs the watcher at its path, and names that path in TryExec so that the desktop
// passes the entry over once the program is gone; desktop-file-validate takes it.
TEST(SaverAutostart, TheEntryRunsTheWatcherWhateverItsPath) {
  struct Case {
    std::string program;
    std::string exec;     // the entry's Exec line
    std::string tryExec;  // and its TryExec line
  };
  // Exec is escaped twice: quoting puts a backslash before a quote, backtick, dollar sign or
  // backslash, then the entry's string rules double every backslash. So $ becomes \\$ and one
  // backslash becomes four, while % is doubled because a single one starts a field code. TryExec
  // is a plain string: no quotes, % as it is, and one backslash becomes two.
  const Case cases[] = {
      {"/opt/Lumivane/lvsaver", "Exec=\"/opt/Lumivane/lvsaver\"", "TryExec=/opt/Lumivane/lvsaver"},
      {"/home/ann/My \"$HOME\" `x` 100%\\/lvsaver",
       "Exec=\"/home/ann/My \\\\\"\\\\$HOME\\\\\" \\\\`x\\\\` 100%%\\\\\\\\/lvsaver\"",
       "TryExec=/home/ann/My \"$HOME\" `x` 100%\\\\/lvsaver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto entry = AutostartEntry(c.program);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << *entry;
    // The line breaks around the line make it match as a whole; without the first one, "Exec="
    // could be found inside "TryExec=".
    for (const std::string& line : {c.exec, c.tryExec})
      EXPECT_NE(entry->find("\n" + line + "\n"), std::string::npos) << line << "\n" << *entry;
    fixtures::TempDir dir;
    const auto file = dir / "lumivane-saver.desktop";
    fixtures::WriteFile(file, fixtures::Bytes(entry->begin(), entry->end()));
    // Zero means that the tool ran and accepted the entry, so desktop-file-validate must be
    // installed where this test runs.
    EXPECT_EQ(std::system(("desktop-file-validate '" + file.string() + "'").c_str()), 0);
  }
  // A path with a line break would split the entry's lines, so there is no entry for it.
  EXPECT_FALSE(AutostartEntry("/home/ann/two\nlines/lvsaver"));
}

}  // namespace
}  // namespace lv::testing
