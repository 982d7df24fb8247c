// Which files can be the screen saver, and Install's refusals, which change nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/System.h"
#include "saver/SaverInstall.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ShowFixtures.h"

namespace lv::testing {
namespace {

namespace fs = std::filesystem;
using namespace saver;

// Checks which files CheckShow accepts as the screen saver and that Install leaves no settings
// behind when it refuses. The table writes one file or folder per row into a scratch folder and
// looks for a piece of the answer, an empty answer meaning the file is usable. The Install test
// starts from a show that passes those checks and spoils one thing at a time. It points
// XDG_CONFIG_HOME and the install folder, both of them process-wide, at scratch folders first and
// resets them at the end.
struct ShowCase {
  const char* name;
  fixtures::Bytes bytes;  // nothing: a folder of that name
  bool runnable;
  const char* problem;  // a piece of CheckShow's answer; empty when the show is usable
};

class SaverCheckShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(SaverCheckShow, SaysWhyAFileCannotBeTheScreenSaver) {
  fixtures::TempDir dir;
  const fs::path show = dir / GetParam().name;
  // Empty bytes stand for a folder, so a row cannot describe a file of zero length.
  if (GetParam().bytes.empty()) {
    fs::create_directory(show);
  } else {
    fixtures::WriteFile(show, GetParam().bytes);
    // Set after the write, since a file that its owner may just read could not be opened for
    // writing by an ordinary user.
    fs::permissions(show, GetParam().runnable ? fs::perms::owner_all : fs::perms::owner_read);
  }
  const std::string problem = CheckShow(show.string());
  // An empty piece would be found in any text, so a usable show needs an exact comparison.
  if (*GetParam().problem == '\0') {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
    // Whatever the reason, the answer has to name the file it is about.
    EXPECT_NE(problem.find(show.string()), std::string::npos) << problem;
  }
}

const fixtures::Bytes kShow = ShowFileBytes();
const fixtures::Bytes kElf = {0x7f, 'E', 'L', 'F', 2, 1, 1, 0};

// The show cut short inside its payload's header, and a runtime without a payload.
fixtures::Bytes Head(fixtures::Bytes bytes, std::size_t count) {
  // The bytes come in by value, so cutting them leaves kShow whole. A count above the size would
  // add zero bytes instead of cutting.
  bytes.resize(count);
  return bytes;
}
// Counted back from the end of the show, so it holds as long as ShowFileBytes ends in a payload of
// this same size. It reads kShow and must stay below it, as these constants are initialised in the
// order they are written.
const std::size_t kPayloadAt =
    kShow.size() - Payload({{0, 1, 0}}, {{0xFF, 0xD8, 0xFF, 0xD9}}).size();

// A file with the whole ELF signature but no readable payload "is no show or is damaged"; one that
// lacks the signature, even the lone byte 0x7f, "is not a show file". The tests are named by index
// because the file names repeat and hold a dot, which a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Files, SaverCheckShow,
    ::testing::Values(
        ShowCase{"Beach.scr", kShow, true, ""},
        ShowCase{"Beach.scr", kShow, false, "cannot be run"},
        ShowCase{"Beach.scr", kElf, true, "is no show or is damaged"},
        ShowCase{"Beach.scr", Head(kShow, kPayloadAt), true, "is no show or is damaged"},
        ShowCase{"Beach.scr", Head(kShow, kPayloadAt + 5), true, "is no show or is damaged"},
        ShowCase{"Beach.scr", {'M', 'Z', 0x90, 0}, true, "a show for Windows"},
        ShowCase{"Beach.scr", {'#', '!', '/', 'b'}, true, "is not a show file"},
        ShowCase{"Beach.scr", {0x7f}, true, "is not a show file"},
        ShowCase{"Folder.scr", {}, true, "is not a show file"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SaverCheckShow, AMissingShowIsNamed) {
  EXPECT_NE(CheckShow("/nowhere/Beach.scr").find("/nowhere/Beach.scr does not exist"),
            std::string::npos);
  // For an empty path some problem must come back; its wording is left open.
  EXPECT_NE(CheckShow(""), "");
}

TEST(SaverInstall, ARefusalChangesNothing) {
  fixtures::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  const fs::path show = dir / "Beach.scr";
  fixtures::WriteFile(show, kShow);
  fs::permissions(show, fs::perms::owner_all);
  // The copy takes the permissions along, so the space at the end of its name is all that sets it
  // apart from the usable show.
  const fs::path spaced = dir / "Beach.scr ";
  fs::copy_file(show, spaced);
  // An install folder without the watcher program.
  fs::create_directory(dir / "install");
  platform::UseInstallFolder((dir / "install").string() + "/");

  // The first four rows are faults of the request and set Unusable; in the last the request is
  // good and the watcher program is absent, so Unusable stays false. The waits lie just outside
  // the range: 999 ms, and one millisecond above kLongestWait.
  const struct {
    std::string show;
    Milliseconds wait;
    const char* message;
    bool unusable;
  } refusals[] = {
      {(dir / "Gone.scr").string(), kDefaultWait, "does not exist", true},
      {show.string(), Milliseconds(999), "The wait must be", true},
      {show.string(), kLongestWait + Milliseconds(1), "The wait must be", true},
      {spaced.string(), kDefaultWait, "ends in a space or holds a line break", true},
      {show.string(), kDefaultWait, "is missing: install Lumivane again", false},
  };
  for (const auto& refusal : refusals) {
    const InstallOutcome outcome = Install(refusal.show, refusal.wait, true);
    EXPECT_FALSE(outcome.Installed);
    EXPECT_EQ(outcome.Unusable, refusal.unusable) << refusal.message;
    EXPECT_NE(outcome.Message.find(refusal.message), std::string::npos) << outcome.Message;
    // The test itself never makes this folder, so settings written by a refused Install would show
    // here. It is looked at after each refusal, which ties a failure to its row.
    EXPECT_FALSE(fs::exists(dir / "config")) << refusal.message;
  }
  platform::UseInstallFolder({});
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace lv::testing
