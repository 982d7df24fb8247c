// Building a show over an earlier one: what killed builds left behind goes, what a running
// build writes stays, and what the user set on the old show (its permissions, its links) is
// kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "showfile/ShowFile.h"
#include "tests/unit/BuilderSupport.h"

namespace lv::testing {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::ReadFile;

// Builds one photo into output (a name in folder); true on success.
bool Build(BuildFolder& folder, const std::string& output = "Show.scr") {
  RecordingProgress progress;
  ShowBuilder builder(progress);
  const TPOrder slides = {{folder.Add("a.jpg", Pattern(3000, 1))}};
  const BuildFailure failure = builder.Compile(slides, folder.Request(output));
  EXPECT_FALSE(failure) << failure->Text();
  return !failure;
}

// The names a build leaves: every one but the temporary files of builds of Show.scr is
// looked at, and only the leftovers a killed build of Show.scr could have left go.
TEST(BuilderRebuild, TemporaryFilesOfKilledBuildsOfTheSameShowAreRemoved) {
  BuildFolder folder;
  folder.Add("Show.scr", Pattern(77, 9));
  const std::vector<std::string> leftovers = {".Show.scr.lvbuild-0abc12yz",
                                              ".Show.scr.lvbuild-zzzzzzzz"};
  const std::vector<std::string> kept = {
      ".Show.scr.lvbuild-0abc12y",    // not a suffix a build makes: too short
      ".Show.scr.lvbuild-0abc12yz9",  // too long
#ifndef _WIN32
      // Letters a build does not use (on Windows the same name as the leftover above).
      ".Show.scr.lvbuild-0ABC12YZ",
#endif
      ".Other.scr.lvbuild-0abc12yz",  // another show's
      "Show.scr.lvbuild-0abc12yz",    // not hidden
  };
  for (const auto& names : {leftovers, kept})
    for (const std::string& name : names) folder.Add(name, Pattern(1000, 3));

  ASSERT_TRUE(Build(folder));
  std::vector<std::string> expected = {"Lumivane.scr", "Show.scr", "a.jpg"};
  expected.insert(expected.end(), kept.begin(), kept.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

// A build that runs while another writes the same show leaves the other's file alone: it is
// held for as long as it is open.
TEST(BuilderRebuild, TemporaryFileOfARunningBuildStays) {
  BuildFolder folder;
  const std::string running = folder.At(".Show.scr.lvbuild-running1");
  const int fd = platform::CreateNewFile(running);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(Build(folder));
  EXPECT_TRUE(fs::exists(folder.dir / ".Show.scr.lvbuild-running1"));
  platform::CloseFile(fd);

  // Once let go it is a leftover like any other.
  ASSERT_TRUE(Build(folder));
  EXPECT_FALSE(fs::exists(folder.dir / ".Show.scr.lvbuild-running1"));
}

#ifndef _WIN32
mode_t Mode(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The permission bits the user gave the show survive a rebuild; a new show is a program that
// anybody may run, as the umask allows.
TEST(BuilderRebuild, KeepsTheShowsPermissions) {
  for (const mode_t mode : {0700, 0600, 0750, 0444}) {
    SCOPED_TRACE(mode);
    BuildFolder folder;
    folder.Add("Show.scr", Pattern(77, 9));
    ASSERT_EQ(::chmod(folder.At("Show.scr").c_str(), mode), 0);
    ASSERT_TRUE(Build(folder));
    EXPECT_EQ(Mode(folder.dir / "Show.scr"), mode);
  }
  BuildFolder folder;
  const mode_t umask = ::umask(022);
  ASSERT_TRUE(Build(folder));
  ::umask(umask);
  EXPECT_EQ(Mode(folder.dir / "Show.scr"), 0755u);
}

// A show that is a symbolic link stays one: the file it leads to, in its own folder, gets the
// new show, and no temporary file is left in either folder. A link that leads nowhere yet
// makes the file it names; a link to a link is followed to the end.
TEST(BuilderRebuild, ReplacesTheFileASymbolicLinkLeadsTo) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
    std::string real;                                        // the file the links lead to
    bool existed;
  };
  const Case cases[] = {
      {"relative link into another folder",
       {{"Show.scr", "shows/Real.scr"}},
       "shows/Real.scr",
       true},
      {"absolute link", {{"Show.scr", "{dir}/shows/Real.scr"}}, "shows/Real.scr", true},
      {"link to a link",
       {{"Show.scr", "shows/Middle.scr"}, {"shows/Middle.scr", "Real.scr"}},
       "shows/Real.scr",
       true},
      {"link that leads nowhere yet", {{"Show.scr", "shows/Real.scr"}}, "shows/Real.scr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFolder folder;
    fs::create_directory(folder.dir / "shows");
    if (c.existed) folder.Add(c.real, Pattern(77, 9));
    for (const auto& [link, target] : c.links) {
      std::string held = target;
      if (held.starts_with("{dir}")) held = folder.At(held.substr(6));
      fs::create_symlink(held, folder.dir / link);
    }
    const std::vector<std::string> shows = folder.Names("shows");
    ASSERT_TRUE(Build(folder));

    EXPECT_TRUE(fs::is_symlink(folder.dir / "Show.scr"));
    const Bytes built = ReadFile(folder.dir / c.real);
    EXPECT_EQ(built.size(), folder.runtime.size() + show::HeaderSize(1, 1) + 3000);
    EXPECT_TRUE(std::equal(folder.runtime.begin(), folder.runtime.end(), built.begin()));
    std::vector<std::string> expected = shows;
    if (!c.existed) expected.push_back("Real.scr");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names("shows"), expected);
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"Lumivane.scr", "Show.scr", "a.jpg", "shows"}));
  }
}

// A hard link is not followed: the show's name gets the new show, the file's other name
// keeps the old one.
TEST(BuilderRebuild, AHardLinkKeepsTheOldShow) {
  BuildFolder folder;
  const Bytes old = Pattern(77, 9);
  folder.Add("Show.scr", old);
  fs::create_hard_link(folder.dir / "Show.scr", folder.dir / "Other.scr");
  ASSERT_TRUE(Build(folder));
  EXPECT_EQ(ReadFile(folder.dir / "Other.scr"), old);
  EXPECT_NE(ReadFile(folder.dir / "Show.scr"), old);
}
#endif

}  // namespace
}  // namespace lv::testing
