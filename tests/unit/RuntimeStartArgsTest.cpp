// How the Windows runtime reads its start: the preview monitor and the settings in their
// forms, with the window handle that follows; everything else runs the full-screen show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/StartArgs.h"

namespace lv::testing {
namespace {

using runtime::TStartKind;

// One command line with the kind and window handle that must be read from it.
struct StartArgsCase {
  std::vector<std::string> args;  // after the program's own name
  TStartKind kind;
  // Stays 0 where the handle is missing or not wholly a number, so "12ab" gives 0 and not 12, and
  // for the full-screen show, which takes no handle even from "/S 1234".
  std::uintptr_t window;
};

class RuntimeStartArgs : public ::testing::TestWithParam<StartArgsCase> {};

TEST_P(RuntimeStartArgs, TheKindAndTheWindowAreRead) {
  std::vector<const char*> argv = {"Show.scr"};
  // Taken by reference because argv keeps only pointers into these strings; a copy would die at
  // the end of each pass and leave them dangling.
  for (const auto& arg : GetParam().args) argv.push_back(arg.c_str());
  // Ends the array with a null as main's argv does; the count passed below leaves it out, so "/p"
  // with "1234" makes four entries and a count of 3.
  argv.push_back(nullptr);
  const runtime::TStart start =
      runtime::ReadStartArgs(static_cast<int>(argv.size() - 1), argv.data());
  EXPECT_EQ(start.Kind, GetParam().kind);
  EXPECT_EQ(start.Window, GetParam().window);
}

// Slash or dash and either letter case are accepted, with the handle after a colon or as the next
// argument. The letter must stand alone, so "/pizza" and "/config" run the show, and the first
// argument decides, so "/s" before "/p" does too.
INSTANTIATE_TEST_SUITE_P(Args, RuntimeStartArgs,
                         ::testing::Values(StartArgsCase{{"/p", "1234"}, TStartKind::Preview, 1234},
                                           StartArgsCase{{"/P", "1234"}, TStartKind::Preview, 1234},
                                           StartArgsCase{{"-p", "1234"}, TStartKind::Preview, 1234},
                                           StartArgsCase{{"/p:1234"}, TStartKind::Preview, 1234},
                                           StartArgsCase{{"-P:65536"}, TStartKind::Preview, 65536},
                                           StartArgsCase{{"/p"}, TStartKind::Preview, 0},
                                           StartArgsCase{{"/p", "12ab"}, TStartKind::Preview, 0},
                                           StartArgsCase{{"/p:"}, TStartKind::Preview, 0},
                                           StartArgsCase{{"/c"}, TStartKind::Configure, 0},
                                           StartArgsCase{{"/C:4242"}, TStartKind::Configure, 4242},
                                           StartArgsCase{{"-c", "77"}, TStartKind::Configure, 77},
                                           StartArgsCase{{}, TStartKind::Show, 0},
                                           StartArgsCase{{"/s"}, TStartKind::Show, 0},
                                           StartArgsCase{{"/S", "1234"}, TStartKind::Show, 0},
                                           StartArgsCase{{"/pizza"}, TStartKind::Show, 0},
                                           StartArgsCase{{"/config"}, TStartKind::Show, 0},
                                           StartArgsCase{{"p"}, TStartKind::Show, 0},
                                           StartArgsCase{{""}, TStartKind::Show, 0},
                                           StartArgsCase{{"/"}, TStartKind::Show, 0},
                                           StartArgsCase{{"/s", "/p"}, TStartKind::Show, 0}));

}  // namespace
}  // namespace lv::testing
