// The end-to-end cases (RuntimeE2ECases.cpp) against the Linux runtime, started directly, with
// its sound captured by SDL's disk audio driver; and what only the Linux runtime does: it ends
// like a close on the termination signals.
#include <signal.h>

#include <thread>

#include "RuntimeE2E.h"

namespace lv::testing {
namespace {

std::vector<std::string> CaptureWithSdlDisk(const std::string& capture) {
  return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture};
}

const RuntimeHost kLinux{"Linux", LUMIVANE_SCR_PATH, {"--runtime", LUMIVANE_SCR_PATH}, {}, {},
                         false,   CaptureWithSdlDisk};

INSTANTIATE_TEST_SUITE_P(Runtime, RuntimeE2E, ::testing::Values(kLinux),
                         [](const auto& info) { return info.param.name; });

using LinuxRuntimeE2E = RuntimeE2E;

TEST_P(LinuxRuntimeE2E, TerminationSignalsEndTheShowLikeAClose) {
  const fixtures::Rgb colour{0, 200, 0};
  const auto show =
      Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)});
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    Process run = Start(show);
    ASSERT_TRUE(WaitForPixel(5, 5, colour));
    run.Signal(signal);
    EXPECT_EQ(run.Wait(), 0);
  }
}

TEST_P(LinuxRuntimeE2E, ASignalEndsTheShowWhileItsPhotoIsStillBeingDecoded) {
  Process run = Start(Show({SlowPhoto() + ":60:00C800"}));
  ASSERT_TRUE(WaitForPixel(5, 5, {16, 39, 154}));  // the window is up, the photo decodes
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.Signal(SIGTERM);
  // The decode takes seconds; the signal ends the show long before it would finish.
  EXPECT_EQ(run.Wait(std::chrono::seconds(3)), 0);
}

INSTANTIATE_TEST_SUITE_P(Runtime, LinuxRuntimeE2E, ::testing::Values(kLinux),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lv::testing
