// The uninstaller's work on scratch folders: HOME and the XDG folders point into a
// temporary folder that holds an installed product, its menu entries, a preview file and
// a show the user built.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/System.h"
#include "platform/linux/UserDirs.h"
#include "tests/support/Fixtures.h"
#include "uninstaller/Removal.h"

namespace lv::uninstall {
namespace {

namespace fs = std::filesystem;

// Builds a fresh folder tree for each test, runs the removal on it, and compares the paths that
// remain with an earlier snapshot or with kLeftAfterYes, or checks the listed files one by one.
// Comparing whole sets catches a file deleted in excess as well as one left behind. Some tests go
// through Uninstall with an answer, others call the removal steps directly. The environment is set
// before any platform call, as the menu and run folders depend on it.
class UninstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "home/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    fs::create_directories(menu);
    fs::create_directories(install);
    for (const char* name : kMenuEntries) fixtures::WriteFile(menu / name, {'e'});
    for (const char* name : kInstalledFiles) fixtures::WriteFile(install / name, {'f'});
    fs::create_directories(man1);
    for (const char* name : kManualPages) fixtures::WriteFile(man1 / name, {'m'});
    fixtures::WriteFile(install / "Uninstall", {'u'});
    fixtures::WriteFile(install / "My beach show.scr", {'s'});
    ASSERT_TRUE(platform::EnsurePrivateFolder(platform::UserRunFolder()));
    fixtures::WriteFile(platform::PreviewFilePath(), {'p'});
    // A mismatch ends the test before its body runs, so the removal never works on a menu folder
    // outside the scratch tree.
    ASSERT_EQ(platform::MenuFolder(), menu.string() + "/");
  }

  // Every file, folder and link under the scratch folder, relative to it; but the menu's
  // cache of MIME types, which update-desktop-database makes again on its own after Yes,
  // whenever it gets to it.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
      // Skipped at any depth and in each snapshot, so a cache that appears between two calls
      // cannot change a comparison.
      if (entry.path().filename() == "mimeinfo.cache") continue;
      names.insert(fs::relative(entry.path(), root.path()).string());
    }
    return names;
  }

  std::string OwnPath() const { return (install / "Uninstall").string(); }

  fixtures::TempDir root;
  const fs::path menu = root / "home/data/applications/Lumivane";
  // Lies under HOME but outside XDG_DATA_HOME, which is home/data here; the tests tell the removal
  // about it through OwnPath.
  const fs::path install = root / "home/.local/share/lumivane";
  const fs::path man1 = root / "home/data/man/man1";
};

// What stays after Yes, whatever else the scratch folder held before.
const std::set<std::string> kLeftAfterYes = {
    "home",
    "home/.local",
    "home/.local/share",
    "home/.local/share/lumivane",
    "home/.local/share/lumivane/Uninstall",
    "home/.local/share/lumivane/My beach show.scr",
    "home/data",
    "home/data/applications",
    "home/data/man",
    "home/data/man/man1",
    "run",
    "run/lumivane",
    "run/lumivane/Preview.scr",
};

TEST_F(UninstallTest, NoAndCancelLeaveEverything) {
  const auto before = Listing();
  for (const Answer answer : {Answer::No, Answer::Cancel}) {
    Uninstall(answer, OwnPath());
    EXPECT_EQ(Listing(), before);
  }
}

TEST_F(UninstallTest, YesRemovesTheEntriesTheirFolderAndOnlyTheListedFiles) {
  Uninstall(Answer::Yes, OwnPath());
  // Equality also demands that man1 stays as an empty folder once its pages are gone, and that the
  // preview file stays.
  EXPECT_EQ(Listing(), kLeftAfterYes);
}

TEST_F(UninstallTest, AnotherFileInTheMenuFolderKeepsTheFolder) {
  fixtures::WriteFile(menu / "Notes.desktop", {'n'});
  Uninstall(Answer::Yes, OwnPath());
  auto expected = kLeftAfterYes;
  expected.insert(
      {"home/data/applications/Lumivane", "home/data/applications/Lumivane/Notes.desktop"});
  EXPECT_EQ(Listing(), expected);
}

TEST_F(UninstallTest, AMissingFileDoesNotStopTheOthers) {
  for (const char* missing : kInstalledFiles) {
    SCOPED_TRACE(missing);
    // The round before deleted the whole list, so it is written anew and exactly one name is
    // missing in each round.
    for (const char* name : kInstalledFiles) fixtures::WriteFile(install / name, {'f'});
    fs::remove(install / missing);
    RemoveInstalledFiles(OwnPath());
    for (const char* name : kInstalledFiles) EXPECT_FALSE(fs::exists(install / name)) << name;
  }
}

TEST_F(UninstallTest, LinksAreRemovedAndTheirTargetsKept) {
  const fs::path outside = root / "outside";
  fs::create_directories(outside);
  fixtures::WriteFile(outside / "photo.gif", {'g'});
  fixtures::WriteFile(outside / "entry.desktop", {'d'});
  // SetUp put a plain file here, and create_symlink fails on a name that exists.
  fs::remove(install / "lv.gif");
  fs::create_symlink(outside / "photo.gif", install / "lv.gif");
  fs::remove(menu / "License.desktop");
  fs::create_symlink(outside / "entry.desktop", menu / "License.desktop");
  // A folder under a listed name is not a file to delete.
  fs::remove(install / "lvLogo.gif");
  // Left empty, so a remove that takes files and empty folders alike would delete it and fail the
  // comparison.
  fs::create_directory(install / "lvLogo.gif");

  Uninstall(Answer::Yes, OwnPath());
  auto expected = kLeftAfterYes;
  expected.insert({"outside", "outside/photo.gif", "outside/entry.desktop",
                   "home/.local/share/lumivane/lvLogo.gif"});
  EXPECT_EQ(Listing(), expected);
}

TEST_F(UninstallTest, AMenuFolderThatIsALinkIsNotFollowed) {
  const fs::path elsewhere = root / "elsewhere";
  fs::rename(menu, elsewhere);
  fs::create_directory_symlink(elsewhere, menu);
  const auto before = Listing();
  // The moved entries keep their listed names, so following the link would delete them from
  // elsewhere and shorten the listing.
  ReadMenuFolder();
  RemoveStartMenuGroup();
  EXPECT_EQ(Listing(), before);
}

TEST_F(UninstallTest, AnOwnPathWithoutFolderDeletesNothing) {
  const auto before = Listing();
  const fs::path previous = fs::current_path();
  // With the install folder as working folder, a bare name or an empty path would lead straight to
  // the listed files if it were taken as relative.
  fs::current_path(install);
  RemoveInstalledFiles("Uninstall");
  RemoveInstalledFiles("");
  fs::current_path(previous);
  EXPECT_EQ(Listing(), before);
}

}  // namespace
}  // namespace lv::uninstall
