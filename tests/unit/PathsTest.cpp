/*
 * Checks how paths split into name, folder and extension, how files are told from folders, and,
 * except on Windows, where a user's preview file and menu folder land. The splitting cases are
 * plain strings, while the other tests work in a temporary folder. ScopedEnv steers the user
 * folders through environment variables and puts them back at the end of each block, so HOME stays
 * set while inner blocks vary the rest.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/Paths.h"
#include "platform/System.h"
#ifndef _WIN32
#include "platform/linux/UserDirs.h"
#endif
#include "tests/support/Fixtures.h"

namespace lv::platform {
namespace {

struct PathCase {
  const char* path;
  const char* name;
  // Keeps its final separator, so folder followed by name gives the path back.
  const char* folder;
  // Starts at the last dot of the name: Show.scr.bak gives .bak, while the dot in
  // /home/my.folder/Show does not count.
  const char* extension;
};

TEST(Paths, NameFolderAndExtensionParts) {
  const PathCase cases[] = {
      {"/home/ann/Photos/beach.jpg", "beach.jpg", "/home/ann/Photos/", ".jpg"},
      {"beach.jpg", "beach.jpg", "", ".jpg"},
      {"/home/ann/Show.scr.bak", "Show.scr.bak", "/home/ann/", ".bak"},
      {"/home/ann/Show", "Show", "/home/ann/", ""},
      {"/home/my.folder/Show", "Show", "/home/my.folder/", ""},
      {"/home/ann/", "", "/home/ann/", ""},
      {"/home/ann/.scr", ".scr", "/home/ann/", ".scr"},
#ifdef _WIN32
      {"C:\\Photos\\a.jpg", "a.jpg", "C:\\Photos\\", ".jpg"},
#else
      {"C:\\Photos\\a.jpg", "C:\\Photos\\a.jpg", "", ".jpg"},  // part of a name on Linux
#endif
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NamePart(c.path), c.name);
    EXPECT_EQ(FolderPart(c.path), c.folder);
    EXPECT_EQ(ExtensionPart(c.path), c.extension);
  }
}

TEST(Paths, FileExistsIsFalseForFoldersAndEmptyPaths) {
  fixtures::TempDir dir;
  fixtures::WriteFile(dir / "a.jpg", {1, 2, 3});
  EXPECT_TRUE(FileExists((dir / "a.jpg").string()));
  EXPECT_FALSE(FileExists(dir.path().string()));
  EXPECT_FALSE(FileExists((dir / "missing.jpg").string()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(dir.path().string()));
  EXPECT_FALSE(DirectoryExists((dir / "a.jpg").string()));
}

#ifndef _WIN32
// The XDG folders of a Linux user; Windows' places are tested in tests/windows/PlatformTest.cpp.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, since the setenv below may invalidate what getenv returned; had_ tells an empty
    // variable from an unset one.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  // Not copied, so the name must outlive this object, as a literal does.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(UserDirs, PreviewFileIsPerUserAndItsFolderPrivate) {
  fixtures::TempDir dir;
  ScopedEnv home("HOME", dir.path().c_str());
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(PreviewFilePath(), dir.path().string() + "/.cache/lumivane/Preview.scr");
    ASSERT_TRUE(EnsurePrivateFolder(UserRunFolder()));
    struct stat st {};
    ASSERT_EQ(::stat(UserRunFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  {
    ScopedEnv runtime("XDG_RUNTIME_DIR", (dir.path() / "run").c_str());
    EXPECT_EQ(PreviewFilePath(), (dir.path() / "run/lumivane/Preview.scr").string());
  }
  {
    // A relative value is passed over, and the folder comes from HOME instead.
    ScopedEnv data("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(MenuFolder(), dir.path().string() + "/.local/share/applications/Lumivane/");
  }
}
#endif

}  // namespace
}  // namespace lv::platform
