// The watcher's settings file: waits as users write them, bad lines named with their
// defaults kept, the file written whole and read back, and the autostart entry's Exec and
// TryExec lines.
#include <gtest/gtest.h>
#include <stdlib.h>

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

struct WaitCase {
  const char* text;
  std::optional<long> milliseconds;
};

class SaverWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SaverWait, MinutesAreReadAsUsersWriteThem) {
  const auto wait = ParseWaitMinutes(GetParam().text);
  ASSERT_EQ(wait.has_value(), GetParam().milliseconds.has_value()) << GetParam().text;
  if (!wait) return;
  EXPECT_EQ(wait->count(), *GetParam().milliseconds);
  // What is written reads back the same.
  EXPECT_EQ(ParseWaitMinutes(WaitMinutesText(*wait)), wait);
}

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

struct BadContentCase {
  const char* text;
  const char* problem;  // a piece of the one message the file gives
  SaverSettings kept;
};

class SaverSettingsBadContent : public ::testing::TestWithParam<BadContentCase> {};

TEST_P(SaverSettingsBadContent, TheLineIsNamedAndItsDefaultKept) {
  const SettingsRead read = ParseSettings(GetParam().text, "saver.conf");
  ASSERT_EQ(read.Problems.size(), 1u) << GetParam().text;
  EXPECT_NE(read.Problems[0].find(GetParam().problem), std::string::npos) << read.Problems[0];
  EXPECT_EQ(read.Problems[0].rfind("saver.conf, line ", 0), 0u) << read.Problems[0];
  EXPECT_EQ(read.Settings.Show, GetParam().kept.Show);
  EXPECT_EQ(read.Settings.Wait, GetParam().kept.Wait);
  EXPECT_EQ(read.Settings.LockOnResume, GetParam().kept.LockOnResume);
}

const SaverSettings kDefaults;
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
  const SaverSettings settings{"/shows/Ann's = show.scr", milliseconds(3000), true};
  ASSERT_EQ(WriteSettings(settings), "");
  EXPECT_EQ(SettingsPath(), (home / "lumivane/saver.conf").string());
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

  read = ParseSettings("# mine\r\n\r\n  wait=0.5\r\nshow=/a b.scr\r\nlock-on-resume = no\r\n",
                       "saver.conf");
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_EQ(read.Settings.Show, "/a b.scr");
  EXPECT_EQ(read.Settings.Wait, milliseconds(30000));

  RemoveSettings();
  EXPECT_FALSE(std::filesystem::exists(home / "lumivane"));
  ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SaverSettingsFile, AFileThatCannotBeReadIsNamedAndTheDefaultsKept) {
  fixtures::TempDir home;
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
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
    for (const std::string& line : {c.exec, c.tryExec})
      EXPECT_NE(entry->find("\n" + line + "\n"), std::string::npos) << line << "\n" << *entry;
    fixtures::TempDir dir;
    const auto file = dir / "lumivane-saver.desktop";
    fixtures::WriteFile(file, fixtures::Bytes(entry->begin(), entry->end()));
    EXPECT_EQ(std::system(("desktop-file-validate '" + file.string() + "'").c_str()), 0);
  }
  EXPECT_FALSE(AutostartEntry("/home/ann/two\nlines/lvsaver"));
}

}  // namespace
}  // namespace lv::testing
