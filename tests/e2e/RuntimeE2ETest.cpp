// The end-to-end cases (RuntimeE2ECases.cpp) against the Linux runtime, started directly, with
// its sound captured by SDL's disk audio driver; and what only the Linux runtime does: it ends
// like a close on the termination signals, and every end is quiet whatever X reports.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/RuntimeE2E.h"

namespace lv::testing {
namespace {

using namespace std::chrono_literals;
using fixtures::Near;

const fixtures::Rgb kGreen{0, 200, 0};

std::vector<std::string> CaptureWithSdlDisk(const std::string& capture) {
  return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture};
}

// How long the show's process may take to go after a key or a close. A stopped decode lets go
// of its memory first: the slowest photo's 512 MB of coefficients, which the address sanitizer
// marks as freed a little at a time, for seconds.
#ifdef LUMIVANE_SANITIZED
constexpr auto kEndsWithin = 4s;
#else
constexpr auto kEndsWithin = 1s;
#endif

const RuntimeHost kLinux{
    "Linux",     LUMIVANE_SCR_PATH, {"--runtime", LUMIVANE_SCR_PATH}, {}, {}, false,
    kEndsWithin, CaptureWithSdlDisk};

INSTANTIATE_TEST_SUITE_P(Runtime, RuntimeE2E, ::testing::Values(kLinux),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Runtime, TwoMonitorsE2E, ::testing::Values(kLinux),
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

// The close the signal posts waits behind the wheel's events, and is seen all the same.
TEST_P(LinuxRuntimeE2E, ASignalEndsTheShowWhileAPhotoDecodesAfterEightyWheelNotches) {
  EndsWhileDecodingAfterWheelNotches([](Process& run) { run.Signal(SIGTERM); });
}

std::string Text(const std::string& file) {
  const fixtures::Bytes bytes = fixtures::ReadFile(file);
  return std::string(bytes.begin(), bytes.end());
}

// Every end of a show is quiet: exit code 0 and nothing on standard error. A key or a click
// ends the show while SDL may be waking its main thread over a second X connection, so those
// ends are tried many times; a show started for a daemon window that is gone ends at once. A
// show with a sound on a machine without that sound card stays quiet too, whatever ALSA
// finds wrong.
TEST_P(LinuxRuntimeE2E, EveryEndIsQuietWithExitCodeZero) {
  struct End {
    const char* name;
    std::vector<std::string> input;  // xdotool's arguments, once the show is up
    std::vector<std::string> env;
    int runs;
    bool sound = false;
  };
  const End ends[] = {
      {"a key", {"key", "a"}, {}, 25},
      {"a click", {"click", "1"}, {}, 5},
      {"a stale XSCREENSAVER_WINDOW", {}, {"XSCREENSAVER_WINDOW=0x3ffffe"}, 1},
      {"a key, with a sound for a missing card",
       {"key", "a"},
       {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99"},
       1,
       true},
  };
  const fixtures::Rgb colour{0, 200, 0};
  const std::string slide =
      Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour);
  const std::string wav = (dir_ / "s.wav").string();
  fixtures::WriteFile(wav, NeverSilentWav(0.5));
  const auto show = Show({slide});
  const auto showWithSound = Show({slide}, wav, "Sound.scr");
  const std::string errors = (dir_ / "stderr.txt").string();
  for (const End& end : ends) {
    for (int run = 0; run < end.runs; ++run) {
      SCOPED_TRACE(std::string(end.name) + ", run " + std::to_string(run));
      Process running({end.sound ? showWithSound : show}, end.env, {.err = errors});
      if (!end.input.empty()) {
        ASSERT_TRUE(WaitForPixel(5, 5, colour));
        Input(end.input);
      }
      EXPECT_EQ(running.Wait(), 0);
      EXPECT_EQ(Text(errors), "");
      // The window is gone before the next run looks for it.
      ASSERT_TRUE(WaitForPixel(5, 5, fixtures::Rgb{}, 5s) || !Near(Pixel(5, 5), colour));
    }
  }
}

// A daemon starts one show per monitor, each in a window of its own named in
// XSCREENSAVER_WINDOW: each draws its slide centred in its window, only a second show for the
// same window ends at once, and the sound plays once: the show that claims it first plays it,
// the other stays silent.
TEST_P(LinuxRuntimeE2E, ShowsInTwoDaemonWindowsBothDrawAndOnePlaysTheSound) {
  const fixtures::Rgb red{220, 30, 30};
  const auto wav = (dir_ / "s.wav").string();
  fixtures::WriteFile(wav, NeverSilentWav(0.5));
  const auto show =
      Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, red)) + ":60:" + Hex(kGreen)}, wav);
  const unsigned long left = screen_.MakeWindow(10, 10, 300, 200);
  const unsigned long right = screen_.MakeWindow(330, 250, 300, 200);
  const auto capture = [this](unsigned long window) {
    return (dir_ / ("capture-" + std::to_string(window))).string();
  };
  const auto in = [&](unsigned long window) {
    std::vector<std::string> env = Host().captureSound(capture(window));
    env.push_back("XSCREENSAVER_WINDOW=" + std::to_string(window));
    return env;
  };
  Process first = Start(show, {}, in(left));
  Process second = Start(show, {}, in(right));
  ASSERT_TRUE(WaitForPixel(15, 15, kGreen));
  ASSERT_TRUE(WaitForPixel(335, 255, kGreen));
  ExpectPixels({{160, 110, red}, {139, 110, kGreen}, {480, 350, red}, {459, 350, kGreen}}, 12);
  const auto end = std::chrono::steady_clock::now() + 15s;
  while (std::chrono::steady_clock::now() < end && !Sounded(capture(left)) &&
         !Sounded(capture(right)))
    std::this_thread::sleep_for(20ms);
  std::this_thread::sleep_for(1s);  // time enough for the other to start a sound of its own
  EXPECT_TRUE(Sounded(capture(left)) || Sounded(capture(right))) << "no show played the sound";
  EXPECT_FALSE(Sounded(capture(left)) && Sounded(capture(right))) << "both played the sound";
  EXPECT_EQ(Start(show, {}, in(left)).Wait(), 0);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(second.Running());
  first.Signal(SIGTERM);
  second.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
}

// A window that covered part of the show and goes again leaves the slide and its colour as they
// were: the part it uncovers is painted again, not left to whatever the server had there.
TEST_P(LinuxRuntimeE2E, APartUncoveredAgainShowsTheSlideAgain) {
  const fixtures::Rgb red{220, 30, 30}, black{0, 0, 0};
  Process run =
      Start(Show({Photo("p.jpg", fixtures::MakeJpeg(200, 100, red)) + ":60:" + Hex(kGreen)}));
  ASSERT_TRUE(WaitForPixel(320, 240, red));
  ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
  {
    // Black over the photo's left half and the colour beside it, from a client of its own
    // that takes the window with it when it goes.
    const XScreen other;
    other.MakeWindow(100, 150, 260, 180);
    ASSERT_TRUE(WaitForPixel(240, 240, black, 5s));
  }
  ASSERT_TRUE(WaitForPixel(240, 240, red, 5s)) << "shows " << Describe(Pixel(240, 240));
  ExpectPixels({{221, 191, red},
                {359, 289, red},
                {219, 240, kGreen},
                {100, 150, kGreen},
                {359, 329, kGreen},
                {419, 240, red}},
               12);
  EXPECT_TRUE(run.Running());
}

// A screen saver vanishes at once on input, whatever its sound: the window goes before the
// sound device closes, and the process ends right after at any rate, so a show started 200 ms
// later runs. Closing the device waits for a few of its buffers to play out, which took
// seconds at low rates with buffers of a fixed number of frames (1,000 Hz: over ten seconds);
// the process ends within about 100 ms, and the bound leaves room for a loaded machine. (Under
// Wine without a window manager the window takes 2 s to go with or without a sound, so the
// Windows runtime is not timed.)
TEST_P(LinuxRuntimeE2E, WithASoundPlayingAKeyEndsTheShowAtOnceAndTheNextOneRuns) {
  const std::string slide =
      Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(kGreen);
  for (const int rate : {1000, 8000, 48000}) {
    SCOPED_TRACE(std::to_string(rate) + " Hz");
    const auto wav = (dir_ / "s.wav").string();
    fixtures::WriteFile(wav, NeverSilentWav(1, rate));
    const auto show = Show({slide}, wav);
    const auto capture = (dir_ / ("capture-" + std::to_string(rate))).string();
    Process run = Start(show, {}, Host().captureSound(capture));
    ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end && !Sounded(capture))
      std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(Sounded(capture)) << "the sound never started";
    Input({"key", "a"});
    const auto pressed = std::chrono::steady_clock::now();
    while (Near(Pixel(5, 5), kGreen) && std::chrono::steady_clock::now() < pressed + 5s)
      std::this_thread::sleep_for(5ms);
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 500ms) << "the window stayed";
    EXPECT_EQ(run.Wait(1s), 0) << "the process ran on";
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 1s);

    std::this_thread::sleep_until(pressed + 200ms);
    Process next = Start(show, {}, Host().captureSound(capture + "-next"));
    EXPECT_TRUE(WaitForPixel(5, 5, kGreen)) << "the next show did not run";
    EXPECT_TRUE(next.Running());
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Wait(), 0);
    ASSERT_TRUE(WaitForPixel(5, 5, fixtures::Rgb{}, 5s) || !Near(Pixel(5, 5), kGreen));
  }
}

// Under a window manager a window opened while the show runs takes the focus, hidden under the
// show, and the keys go to the window that has the focus: the show holds the keyboard and the
// pointer for itself while it runs, so a key ends it all the same.
TEST_P(LinuxRuntimeE2E, UnderAWindowManagerAKeyEndsTheShowWhileAnotherWindowHasTheFocus) {
  // Openbox runs the command once it manages the screen.
  const std::string started = (dir_ / "openbox-started").string();
  Process manager({"/usr/bin/openbox", "--sm-disable", "--startup", "/usr/bin/touch " + started},
                  {"HOME=" + dir_.path().string()}, {.err = "/dev/null"});
  for (const auto end = std::chrono::steady_clock::now() + 15s;
       !std::filesystem::exists(started) && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(std::filesystem::exists(started)) << "the window manager did not start";
  Process run =
      Start(Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(kGreen)}));
  ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
  const XScreen other;
  const unsigned long window = other.MakeWindow(100, 100, 200, 150);
  const auto focused = [this, window] {
    const std::string focus =
        lv::testing::Run({"/usr/bin/xdotool", "getwindowfocus"}, dir_.path()).out;
    return std::strtoul(focus.c_str(), nullptr, 10) == window;
  };
  for (const auto end = std::chrono::steady_clock::now() + 5s;
       !focused() && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(focused()) << "the new window did not get the focus";
  EXPECT_TRUE(Near(Pixel(150, 150), kGreen)) << "the show is not on top";
  Input({"key", "a"});
  EXPECT_EQ(run.Wait(), 0);
}

// SDL paints through a surface in the window's pixel format and has none for an 8-bit
// screen's colour-mapped visuals: there the show ends before anything is shown, quietly and
// with exit code 0. Run on an 8-bit screen by e2e_runtime_8bit.
TEST_P(LinuxRuntimeE2E, OnAnEightBitScreenTheShowEndsBeforeAnythingIsShown) {
  ASSERT_EQ(screen_.Depth(), 8);
  const fixtures::Rgb colour{0, 200, 0};
  const auto show =
      Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)});
  const std::string errors = (dir_ / "stderr.txt").string();
  const fixtures::Rgb before = Pixel(5, 5);
  Process running({show}, {}, {.err = errors});
  bool unchanged = true;
  for (const auto end = std::chrono::steady_clock::now() + 15s;
       running.Running() && std::chrono::steady_clock::now() < end;)
    unchanged = unchanged && Near(Pixel(5, 5), before, 0);
  EXPECT_TRUE(unchanged && Near(Pixel(5, 5), before, 0));
  EXPECT_EQ(running.Wait(), 0);
  EXPECT_EQ(Text(errors), "");
}

INSTANTIATE_TEST_SUITE_P(Runtime, LinuxRuntimeE2E, ::testing::Values(kLinux),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lv::testing
