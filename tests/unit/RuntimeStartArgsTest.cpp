// Which starts of the Windows runtime ask for the preview monitor of the screen-saver
// settings: only "/p" in its forms; everything else runs the full-screen show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/StartArgs.h"

namespace lv::testing {
namespace {

struct StartArgsCase {
  std::vector<std::string> args;  // after the program's own name
  bool preview;
};

class RuntimeStartArgs : public ::testing::TestWithParam<StartArgsCase> {};

TEST_P(RuntimeStartArgs, OnlyThePreviewArgumentAsksForThePreview) {
  std::vector<const char*> argv = {"Show.scr"};
  for (const auto& arg : GetParam().args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  EXPECT_EQ(runtime::IsPreviewStart(static_cast<int>(argv.size() - 1), argv.data()),
            GetParam().preview);
}

INSTANTIATE_TEST_SUITE_P(
    Args, RuntimeStartArgs,
    ::testing::Values(StartArgsCase{{"/p", "1234"}, true}, StartArgsCase{{"/P", "1234"}, true},
                      StartArgsCase{{"-p", "1234"}, true}, StartArgsCase{{"/p:1234"}, true},
                      StartArgsCase{{"-P:1234"}, true}, StartArgsCase{{"/p"}, true},
                      StartArgsCase{{}, false}, StartArgsCase{{"/s"}, false},
                      StartArgsCase{{"/c"}, false}, StartArgsCase{{"/c:1234"}, false},
                      StartArgsCase{{"/pizza"}, false}, StartArgsCase{{"p"}, false},
                      StartArgsCase{{""}, false}, StartArgsCase{{"/s", "/p"}, false}));

}  // namespace
}  // namespace lv::testing
