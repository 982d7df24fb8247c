// End-to-end runs of real show files, built by lvbuild, on the private X server that
// with-xvfb starts (640 x 480): what the screen shows, how input ends the show, the single
// instance, and the looped sound captured by SDL's disk audio driver.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Fixtures.h"
#include "Process.h"
#include "ShowFile.h"
#include "XScreen.h"

namespace lv::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using fixtures::Bytes;
using fixtures::Rgb;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Rgb kBackground{16, 39, 154};

int RunToEnd(const std::vector<std::string>& command) {
  return Process(command).Wait(60s);
}

bool Near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::string Describe(Rgb c) {
  char text[16];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
  return text;
}

class RuntimeE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.Connected()) << "run under tests/e2e/with-xvfb";
    ASSERT_EQ(screen_.Width(), kWidth);
    ASSERT_EQ(screen_.Height(), kHeight);
    MovePointer(100, 100);
  }

  Rgb Pixel(int x, int y) const { return screen_.Pixel(x, y); }
  void MovePointer(int x, int y) const { screen_.MovePointer(x, y); }
  // Waits until the pixel shows the colour; false after the timeout.
  bool WaitForPixel(int x, int y, Rgb colour, std::chrono::milliseconds timeout = 15s) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      if (Near(Pixel(x, y), colour)) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  static void Input(const std::vector<std::string>& xdotoolArgs) {
    std::vector<std::string> command = {"/usr/bin/xdotool"};
    command.insert(command.end(), xdotoolArgs.begin(), xdotoolArgs.end());
    ASSERT_EQ(RunToEnd(command), 0);
  }

  std::string Photo(const std::string& name, const Bytes& jpeg) {
    fixtures::WriteFile(dir_ / name, jpeg);
    return (dir_ / name).string();
  }
  // Builds a show with lvbuild from PHOTO:SECONDS:RRGGBB arguments.
  std::string Show(const std::vector<std::string>& slides, const std::string& sound = {}) {
    const std::string out = (dir_ / "Show.scr").string();
    std::vector<std::string> command = {LVBUILD_PATH, "-o", out};
    if (!sound.empty()) command.insert(command.end(), {"--sound", sound});
    command.insert(command.end(), slides.begin(), slides.end());
    EXPECT_EQ(RunToEnd(command), 0);
    return out;
  }
  // The show's runtime processes: leaks of the system's X libraries are not ours to find.
  static std::vector<std::string> Env(std::vector<std::string> env = {}) {
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    return env;
  }

  XScreen screen_;
  fixtures::TempDir dir_;
};

TEST_F(RuntimeE2E, TheShowsPayloadStartsAtTheRuntimesSize) {
  const Bytes runtime = fixtures::ReadFile(LUMIVANE_SCR_PATH);
  const Bytes show =
      fixtures::ReadFile(Show({Photo("p.jpg", fixtures::MakeJpeg(8, 8, {200, 100, 50})) + ":7"}));
  ASSERT_GT(show.size(), runtime.size() + show::HeaderSize(1, 1));
  EXPECT_TRUE(std::equal(runtime.begin(), runtime.end(), show.begin()));
  const std::uint8_t* payload = show.data() + runtime.size();
  EXPECT_EQ(show::GetU32(payload + 1), 0u);  // no sound
  EXPECT_EQ(show::GetU16(payload + 5), 0u);  // one photo
  EXPECT_EQ(show::DecodeOrderEntry(payload + 13).Time, 7u);
  // The show runs, so the runtime found its payload there.
  Process run({(dir_ / "Show.scr").string()}, Env());
  EXPECT_TRUE(WaitForPixel(320, 240, Rgb{200, 100, 50}, 15s));
}

TEST_F(RuntimeE2E, SlideZeroIsCentredOnItsColourAtItsNaturalSize) {
  // 201 x 101: left = 219.5 -> 220, top = 189.5 -> 190 (halves to even).
  const Rgb colour{250, 250, 0}, fill{200, 40, 40};
  const auto show =
      Show({Photo("odd.jpg", fixtures::MakeJpeg(201, 101, fill)) + ":60:" + Hex(colour)});
  Process run({show}, Env());
  ASSERT_TRUE(WaitForPixel(320, 240, fill))
      << "shows " << Describe(Pixel(320, 240)) << ", running " << run.Running();
  ASSERT_TRUE(WaitForPixel(0, 0, colour));
  for (const auto& [x, y, inside] : std::vector<std::tuple<int, int, bool>>{{219, 240, false},
                                                                            {220, 240, true},
                                                                            {420, 240, true},
                                                                            {421, 240, false},
                                                                            {320, 189, false},
                                                                            {320, 190, true},
                                                                            {320, 290, true},
                                                                            {320, 291, false},
                                                                            {639, 479, false}}) {
    const Rgb seen = Pixel(x, y);
    EXPECT_TRUE(Near(seen, inside ? fill : colour)) << x << "," << y << " shows " << Describe(seen);
  }
}

TEST_F(RuntimeE2E, APhotoLargerThanTheScreenIsCentredAndCutOff) {
  // 801 x 601 with a light block from (80, 60) to (400, 300): centred at left -80 (-80.5 to
  // even) and top -60 (-60.5), so the block starts at the screen's top-left corner.
  const std::string big = (dir_ / "big.jpg").string();
  ASSERT_EQ(RunToEnd({"/usr/bin/convert", "-size", "801x601", "xc:#202020", "-fill", "#E0E0E0",
                      "-draw", "rectangle 80,60 400,300", "-quality", "100", big}),
            0);
  Process run({Show({big + ":60:00FF00"})}, Env());
  const Rgb light{224, 224, 224}, dark{32, 32, 32};
  ASSERT_TRUE(WaitForPixel(0, 0, light));
  for (const auto& [x, y, isLight] : std::vector<std::tuple<int, int, bool>>{{320, 100, true},
                                                                             {321, 100, false},
                                                                             {100, 240, true},
                                                                             {100, 241, false},
                                                                             {639, 479, false},
                                                                             {639, 0, false},
                                                                             {0, 479, false}}) {
    const Rgb seen = Pixel(x, y);
    EXPECT_TRUE(Near(seen, isLight ? light : dark, 24))
        << x << "," << y << " shows " << Describe(seen);
  }
}

TEST_F(RuntimeE2E, TheNextSlideFollowsAfterTheFirstOnesTimeAndTheShowWraps) {
  const Rgb first{255, 0, 0}, second{0, 0, 255};
  const auto photo = Photo("p.jpg", fixtures::MakeJpeg(32, 32, {128, 128, 128}));
  Process run({Show({photo + ":1:" + Hex(first), photo + ":1:" + Hex(second)})}, Env());
  ASSERT_TRUE(WaitForPixel(5, 5, first));
  const auto shown = Clock::now();
  ASSERT_TRUE(WaitForPixel(5, 5, second, 5s));
  EXPECT_GE(Clock::now() - shown, 800ms);
  ASSERT_TRUE(WaitForPixel(5, 5, first, 5s));  // after the last entry, entry 0 again
  Input({"key", "space"});
  EXPECT_EQ(run.Wait(), 0);
}

TEST_F(RuntimeE2E, PointerMovesOfTwoPixelsKeepTheShowAndThreeEndIt) {
  const Rgb colour{0, 200, 0};
  Process run(
      {Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)})},
      Env());
  ASSERT_TRUE(WaitForPixel(5, 5, colour));
  // System keys, the wheel and moves within 2 pixels of the start do not end the show.
  Input({"key", "F10"});
  Input({"key", "alt+x"});
  Input({"click", "4"});
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{102, 100}, {98, 102}, {100, 98}})
    MovePointer(x, y);
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(run.Running());
  MovePointer(100, 103);
  EXPECT_EQ(run.Wait(), 0);
}

TEST_F(RuntimeE2E, AKeyOrAButtonEndsTheShowWithExitCodeZero) {
  const Rgb colour{0, 200, 0};
  const auto show =
      Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)});
  for (const auto& input : std::vector<std::vector<std::string>>{{"key", "a"}, {"click", "1"}}) {
    SCOPED_TRACE(input[1]);
    Process run({show}, Env());
    ASSERT_TRUE(WaitForPixel(5, 5, colour));
    Input(input);
    EXPECT_EQ(run.Wait(), 0);
    // Wait for the window to go before the next round.
    ASSERT_TRUE(WaitForPixel(5, 5, Rgb{}, 5s) || !Near(Pixel(5, 5), colour));
  }
}

TEST_F(RuntimeE2E, TerminationSignalsEndTheShowLikeAClose) {
  const Rgb colour{0, 200, 0};
  const auto show =
      Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)});
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    Process run({show}, Env());
    ASSERT_TRUE(WaitForPixel(5, 5, colour));
    run.Signal(signal);
    EXPECT_EQ(run.Wait(), 0);
  }
}

TEST_F(RuntimeE2E, ASecondShowEndsAtOnceWhileTheFirstRunsOn) {
  const Rgb colour{0, 200, 0};
  const auto show =
      Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)});
  Process first({show}, Env());
  ASSERT_TRUE(WaitForPixel(5, 5, colour));
  Process second({show}, Env());
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(Process({LUMIVANE_SCR_PATH}, Env()).Wait(), 0);  // any show file, the runtime too
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(Near(Pixel(5, 5), colour));
}

TEST_F(RuntimeE2E, TheRuntimeAloneEndsAtOnceWithoutShowingAnything) {
  const Rgb before = Pixel(5, 5);
  Process run({LUMIVANE_SCR_PATH}, Env());
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_TRUE(Near(Pixel(5, 5), before));
  EXPECT_FALSE(Near(Pixel(5, 5), kBackground));
}

TEST_F(RuntimeE2E, AShowCutShortInsideAPhotoRunsUntilThatPhotoIsDue) {
  const Rgb colour{0, 200, 0};
  const auto photo = Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}));
  const auto other = Photo("q.jpg", fixtures::MakeJpeg(40, 30, {90, 9, 9}));
  const auto show = Show({photo + ":1:" + Hex(colour), other + ":1:0000FF"});
  Bytes bytes = fixtures::ReadFile(show);
  bytes.resize(bytes.size() - 10);
  fixtures::WriteFile(show, bytes);
  ::chmod(show.c_str(), 0755);
  Process run({show}, Env());
  ASSERT_TRUE(WaitForPixel(5, 5, colour));
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(run.Wait(), 0);
}

TEST_F(RuntimeE2E, TheSoundLoopsWhileTheShowRuns) {
  // 0.1 s of distinct, never silent samples at 22050 Hz, mono.
  std::vector<std::int16_t> samples(2205);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(100 + (i * 37) % 20000);
  const auto wav = (dir_ / "loop.wav").string();
  fixtures::WriteFile(wav, fixtures::MakeWav(samples));
  const auto capture = (dir_ / "capture.raw").string();
  const Rgb colour{0, 200, 0};
  Process run(
      {Show({Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})) + ":60:" + Hex(colour)}, wav)},
      Env({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture}));
  ASSERT_TRUE(WaitForPixel(5, 5, colour));
  std::this_thread::sleep_for(600ms);
  Input({"key", "q"});
  ASSERT_EQ(run.Wait(), 0);

  // The capture may begin with silence; from the clip's first samples on it repeats the clip.
  const Bytes raw = fixtures::ReadFile(capture);
  std::vector<std::int16_t> captured(raw.size() / 2);
  for (std::size_t i = 0; i < captured.size(); ++i)
    captured[i] = static_cast<std::int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  const auto start =
      std::search(captured.begin(), captured.end(), samples.begin(), samples.begin() + 16);
  ASSERT_NE(start, captured.end());
  const std::size_t played = static_cast<std::size_t>(captured.end() - start);
  ASSERT_GE(played, 2 * samples.size()) << "less than two loops captured";
  for (std::size_t i = 0; i < played; ++i)
    ASSERT_EQ(start[i], samples[i % samples.size()]) << "sample " << i;
}

}  // namespace
}  // namespace lv::testing
