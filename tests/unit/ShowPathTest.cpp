// The Name page's rules for the show file's path: what the save dialog's choice becomes, and
// which typed paths enable Next.
#include "builder/ShowPath.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Fixtures.h"

namespace {

TEST(ShowPath, SavedChoiceGetsTheShowExtensionUnlessItHasItInAnyCase) {
  const struct {
    const char* chosen;
    const char* expected;
  } cases[] = {
      {"/home/u/Show", "/home/u/Show.scr"},
      {"/home/u/Show.scr", "/home/u/Show.scr"},
      {"/home/u/Show.SCR", "/home/u/Show.SCR"},
      {"/home/u/Show.scr.bak", "/home/u/Show.scr.bak.scr"},
      {"/home/u.scr/Show", "/home/u.scr/Show.scr"},  // a dot in the folder is no extension
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(lv::WithShowExtension(c.chosen), c.expected);
  }
}

TEST(ShowPath, UsableOnlyInAnExistingFolderWithANamedLowerCaseShowFile) {
  lv::fixtures::TempDir dir;
  const std::string folder = dir.path().string() + "/";
  const struct {
    std::string path;
    bool usable;
  } cases[] = {
      {folder + "a.scr", true},
      {folder + "Show.scr", true},
      {folder + "Show.SCR", false},  // case-sensitive, unlike the save dialog's rule
      {folder + ".scr", false},      // the name part must be longer than the extension
      {folder + "Show.scr.bak", false},
      {folder + "Show", false},
      {folder + "missing/a.scr", false},
      {"a.scr", false},  // no folder part names no folder
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(lv::IsUsableShowPath(c.path), c.usable);
  }
}

TEST(ShowPath, AFolderCreatedLaterMakesThePathUsable) {
  lv::fixtures::TempDir dir;
  const std::string path = (dir / "later/a.scr").string();
  EXPECT_FALSE(lv::IsUsableShowPath(path));
  std::filesystem::create_directory(dir / "later");
  EXPECT_TRUE(lv::IsUsableShowPath(path));
}

}  // namespace
