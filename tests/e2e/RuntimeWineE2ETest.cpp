// The end-to-end cases (RuntimeE2ECases.cpp) against the Windows runtime, run under 64-bit
// Wine. One scratch Wine prefix and one scratch HOME serve the whole run (never the user's
// ~/.wine or HOME); what a show plays goes to ALSA, whose default device the scratch HOME's
// .asoundrc turns into a file.
#include <cstdlib>
#include <fstream>
#include <memory>

#include "tests/e2e/RuntimeE2E.h"

namespace lv::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWine = "/usr/bin/wine";

// Makes the run's Wine prefix and HOME in a scratch folder before the first test and ends
// its wineserver after the last. Every Wine process of the run inherits the environment.
class WinePrefix : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<fixtures::TempDir>();
    std::filesystem::create_directory(*folder_ / "home");
    ::setenv("HOME", (*folder_ / "home").c_str(), 1);
    ::setenv("WINEPREFIX", (*folder_ / "prefix").c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    // No Mono or Gecko installer is offered.
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    ASSERT_EQ(Process({"/usr/bin/wineboot", "-i"}).Wait(300s), 0) << "no Wine prefix";
    // Wine's X11 driver finds monitors through Xinerama, which reports the X server's RandR
    // monitors; through RandR it would see one output. It reads the setting when it starts.
    ASSERT_EQ(Process({kWine, "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "UseXRandR",
                       "/t", "REG_SZ", "/d", "N", "/f"})
                  .Wait(60s),
              0);
    Process({"/usr/bin/wineserver", "-k"}).Wait(30s);
  }
  void TearDown() override {
    Process({"/usr/bin/wineserver", "-k"}).Wait(30s);
    folder_.reset();
  }

 private:
  std::unique_ptr<fixtures::TempDir> folder_;
};

const auto* const kPrefix = ::testing::AddGlobalTestEnvironment(new WinePrefix);

std::vector<std::string> CaptureWithAlsaFile(const std::string& capture) {
  std::ofstream(std::filesystem::path(std::getenv("HOME")) / ".asoundrc")
      << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
      << "  file \"" << capture << "\"\n  format \"raw\"\n}\n";
  return {};
}

// The shows are built as a user builds them: lvbuild --target windows takes the runtime from
// its own folder, the install folder, where LUMIVANE_WIN64_PATH lies.
const RuntimeHost kWindows{
    "Windows", LUMIVANE_WIN64_PATH, {"--target", "windows"}, {kWine}, {}, true,
    3s,        CaptureWithAlsaFile};

INSTANTIATE_TEST_SUITE_P(Runtime, RuntimeE2E, ::testing::Values(kWindows),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Runtime, TwoMonitorsE2E, ::testing::Values(kWindows),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lv::testing
