// lvsaver's command line: each form it takes, and a clear refusal for the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/SaverArgs.h"

namespace lv::testing {
namespace {

using namespace saver;
using std::chrono::milliseconds;

// Runs ReadSaverArgs on one command line per table row and compares the result with what the row
// expects. The test puts the program's name in front of the row's arguments and passes them on as
// argc and argv. A row with an error piece is a refusal, and there just SaverArgs::Error is looked
// at. A row without one must match in every field the row gives, with Error empty. The rows share
// no state, so their order does not matter.
struct ArgsCase {
  std::vector<std::string> args;  // after the program's name
  SaverCommand command;
  const char* show;
  milliseconds wait;
  bool lock;
  const char* error;  // a piece of the refusal; empty for none
};

class SaverArguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(SaverArguments, AreReadOrRefused) {
  // The pointers lead into the strings of the test's parameter, which outlives the call. No null
  // pointer follows the last one, so the count is the bound: {"--install", "a.scr"} gives 3.
  std::vector<const char*> argv = {"lvsaver"};
  for (const auto& arg : GetParam().args) argv.push_back(arg.c_str());
  const SaverArgs args = ReadSaverArgs(static_cast<int>(argv.size()), argv.data());
  const std::string error = GetParam().error;
  // A refusal ends the test here, so the command, show, wait and lock columns of a refused row are
  // not compared.
  if (!error.empty()) {
    EXPECT_NE(args.Error.find(error), std::string::npos) << args.Error;
    return;
  }
  EXPECT_EQ(args.Error, "");
  EXPECT_EQ(args.Command, GetParam().command);
  EXPECT_EQ(args.Show, GetParam().show);
  EXPECT_EQ(args.Wait, GetParam().wait);
  EXPECT_EQ(args.LockOnResume, GetParam().lock);
}

constexpr milliseconds kTen = kDefaultWait;
constexpr auto kWatch = SaverCommand::Watch;
constexpr auto kInstall = SaverCommand::Install;

// Waits are given in minutes and expected in milliseconds: "0.05" is 0.05 * 60000 = 3000, and "2"
// is 120000. The word after --install is the show even when it begins with dashes, as "--a.scr"
// does, and the options may come before --install. An empty show is refused like an absent one,
// and a command given twice is refused like two different ones.
INSTANTIATE_TEST_SUITE_P(
    Lines, SaverArguments,
    ::testing::Values(
        ArgsCase{{}, kWatch, "", kTen, false, ""},
        ArgsCase{{"--install", "a.scr"}, kInstall, "a.scr", kTen, false, ""},
        ArgsCase{{"--install", "a.scr", "--wait", "0.05"},
                 kInstall,
                 "a.scr",
                 milliseconds(3000),
                 false,
                 ""},
        ArgsCase{{"--lock-on-resume", "--wait", "2", "--install", "--a.scr"},
                 kInstall,
                 "--a.scr",
                 milliseconds(120000),
                 true,
                 ""},
        ArgsCase{{"--uninstall"}, SaverCommand::Uninstall, "", kTen, false, ""},
        ArgsCase{{"--status"}, SaverCommand::Status, "", kTen, false, ""},
        ArgsCase{{"--help"}, SaverCommand::Help, "", kTen, false, ""},
        ArgsCase{{"-h"}, SaverCommand::Help, "", kTen, false, ""},
        ArgsCase{{"--install"}, kInstall, "", kTen, false, "--install needs the show file"},
        ArgsCase{{"--install", ""}, kInstall, "", kTen, false, "--install needs the show file"},
        ArgsCase{{"--install", "a.scr", "--wait"},
                 kInstall,
                 "",
                 kTen,
                 false,
                 "--wait needs a number of minutes"},
        ArgsCase{{"--install", "a.scr", "--wait", "soon"},
                 kInstall,
                 "",
                 kTen,
                 false,
                 "--wait soon: the wait is a number of minutes"},
        ArgsCase{{"--install", "a.scr", "--wait", "0"}, kInstall, "", kTen, false, "--wait 0"},
        ArgsCase{{"--wait", "5"}, kWatch, "", kTen, false, "go with --install"},
        ArgsCase{{"--status", "--lock-on-resume"}, kWatch, "", kTen, false, "go with --install"},
        ArgsCase{{"--install", "a.scr", "--uninstall"},
                 kWatch,
                 "",
                 kTen,
                 false,
                 "--uninstall cannot be given with another command"},
        ArgsCase{{"--status", "--status"}, kWatch, "", kTen, false, "cannot be given"},
        ArgsCase{{"a.scr"}, kWatch, "", kTen, false, "unknown argument \"a.scr\""},
        ArgsCase{{"--install=a.scr"}, kWatch, "", kTen, false, "unknown argument"}));

}  // namespace
}  // namespace lv::testing
