// The copies the Screen Saver settings keep of the shows they install: runnable whatever the
// file received, made once, never over another show of the same name; and the preview of a
// show that cannot run itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "saver/KeptShows.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ShowFixtures.h"

namespace lv::testing {
namespace {

namespace fs = std::filesystem;
using namespace saver;

// Two shows as the builder writes them, their slides of two colours.
const fixtures::Bytes kShow =
    ShowFileBytes(Payload({{0, 1, 0x0000FF}}, {{0xFF, 0xD8, 0xFF, 0xD9}}));
const fixtures::Bytes kOtherShow =
    ShowFileBytes(Payload({{0, 1, 0x00FF00}}, {{0xFF, 0xD8, 0xFF, 0xD9}}));
constexpr auto kReceived = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read;  // 0644

class KeptShows : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    fs::create_directories(dir / "Downloads");
    fs::create_directory(dir / "run");
  }
  // A show as it arrives: mode 0644, in the downloads folder.
  fs::path Received(const char* name, const fixtures::Bytes& bytes) {
    const fs::path path = dir / "Downloads" / name;
    fixtures::WriteFile(path, bytes);
    fs::permissions(path, kReceived);
    return path;
  }
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "data/lumivane/shows"))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fixtures::TempDir dir;
};

TEST_F(KeptShows, AShowReceivedIsKeptRunnableOnceAndNeverOverAnother) {
  const fs::path shows = dir / "data/lumivane/shows";
  const fs::path beach = Received("Beach.scr", kShow);
  const KeptShow kept = KeepShow(beach.string());
  ASSERT_EQ(kept.Problem, "");
  EXPECT_EQ(kept.Path, (shows / "Beach.scr").string());
  EXPECT_EQ(fixtures::ReadFile(kept.Path), kShow);
  EXPECT_EQ(fs::status(kept.Path).permissions(), static_cast<fs::perms>(0755));
  EXPECT_EQ(fs::status(shows).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(beach).permissions(), kReceived);

  // The same show again, or the kept copy itself: the copy there.
  EXPECT_EQ(KeepShow(beach.string()).Path, kept.Path);
  EXPECT_EQ(KeepShow(kept.Path).Path, kept.Path);
  // Another show of the same name takes the next free name; a folder there is passed by.
  fs::create_directory(shows / "Beach (2).scr");
  fs::remove(beach);
  const KeptShow other = KeepShow(Received("Beach.scr", kOtherShow).string());
  EXPECT_EQ(other.Path, (shows / "Beach (3).scr").string());
  EXPECT_EQ(fixtures::ReadFile(other.Path), kOtherShow);
  EXPECT_EQ(fixtures::ReadFile(kept.Path), kShow);
  EXPECT_EQ(Kept(), (std::vector<std::string>{"Beach (2).scr", "Beach (3).scr", "Beach.scr"}));
}

TEST_F(KeptShows, WhatIsNoShowForLinuxIsNotKept) {
  for (const char* name : {"Windows.scr", "Missing.scr"}) {
    SCOPED_TRACE(name);
    const fs::path path = *name == 'W' ? Received(name, {'M', 'Z', 0x90, 0}) : dir / name;
    const KeptShow kept = KeepShow(path.string());
    EXPECT_EQ(kept.Path, "");
    EXPECT_NE(kept.Problem.find(path.string()), std::string::npos) << kept.Problem;
  }
  EXPECT_FALSE(fs::exists(dir / "data/lumivane/shows"));
}

TEST_F(KeptShows, APreviewRunsTheShowOrARunnableCopy) {
  const fs::path beach = Received("Beach.scr", kShow);
  const KeptShow preview = PreviewShow(beach.string());
  ASSERT_EQ(preview.Problem, "");
  EXPECT_EQ(preview.Path, (dir / "run/lumivane/Preview.scr").string());
  EXPECT_EQ(fixtures::ReadFile(preview.Path), kShow);
  EXPECT_EQ(fs::status(preview.Path).permissions(), static_cast<fs::perms>(0755));
  fs::permissions(beach, fs::perms::owner_exec, fs::perm_options::add);
  EXPECT_EQ(PreviewShow(beach.string()).Path, beach.string());
}

}  // namespace
}  // namespace lv::testing
