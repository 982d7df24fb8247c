// The runtime's end-to-end cases, run against every runtime (RuntimeE2E.h): what the screen
// shows, how input ends the show, the single instance, start arguments, the show file kept
// open while it is rebuilt, the looped sound, and a damaged sound that is not played.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <thread>
#include <tuple>

#include "jpeg/JpegSession.h"
#include "showfile/ShowHeader.h"
#include "tests/e2e/RuntimeE2E.h"
#include "tests/support/ShowFixtures.h"

namespace lv::testing {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using fixtures::Bytes;
using fixtures::Near;
using fixtures::Rgb;

std::ostream& operator<<(std::ostream& out, const RuntimeHost& host) {
  return out << host.name;
}

int RunToEnd(const std::vector<std::string>& command) {
  return Process(command).Wait(60s);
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

void RuntimeE2E::ExpectPixels(const std::vector<std::tuple<int, int, Rgb>>& expected,
                              int tolerance) const {
  for (const auto& [x, y, colour] : expected) {
    const Rgb seen = Pixel(x, y);
    EXPECT_TRUE(Near(seen, colour, tolerance)) << x << "," << y << " shows " << Describe(seen);
  }
}

void RuntimeE2E::SetUp() {
  ASSERT_TRUE(screen_.Connected()) << "run under tests/e2e/with-xvfb";
  ASSERT_EQ(screen_.Width(), kWidth);
  ASSERT_EQ(screen_.Height(), kHeight);
  MovePointer(100, 100);
}

bool RuntimeE2E::WaitForPixel(int x, int y, Rgb colour, std::chrono::milliseconds timeout) const {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (Near(Pixel(x, y), colour)) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

bool RuntimeE2E::WaitForWindowNamed(const std::string& name) {
  const auto end = Clock::now() + 15s;
  while (Clock::now() < end) {
    if (RunToEnd({"/usr/bin/xdotool", "search", "--name", name}) == 0) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

void RuntimeE2E::Input(const std::vector<std::string>& xdotoolArgs) {
  std::vector<std::string> command = {"/usr/bin/xdotool"};
  command.insert(command.end(), xdotoolArgs.begin(), xdotoolArgs.end());
  ASSERT_EQ(RunToEnd(command), 0);
}

std::string RuntimeE2E::Photo(const std::string& name, const Bytes& jpeg) const {
  fixtures::WriteFile(dir_ / name, jpeg);
  return (dir_ / name).string();
}

std::string RuntimeE2E::Show(const std::vector<std::string>& slides, const std::string& sound,
                             const std::string& name) const {
  const std::string out = (dir_ / name).string();
  std::vector<std::string> command = {LVBUILD_PATH, "-o", out};
  command.insert(command.end(), Host().buildOptions.begin(), Host().buildOptions.end());
  if (!sound.empty()) command.insert(command.end(), {"--sound", sound});
  command.insert(command.end(), slides.begin(), slides.end());
  EXPECT_EQ(RunToEnd(command), 0);
  return out;
}

std::string RuntimeE2E::ShowOf(const Bytes& payload, const std::string& name) const {
  Bytes file = fixtures::ReadFile(Host().runtime);
  file.insert(file.end(), payload.begin(), payload.end());
  const std::string out = (dir_ / name).string();
  fixtures::WriteFile(out, file);
  ::chmod(out.c_str(), 0755);
  return out;
}

bool RuntimeE2E::Changes(int x, int y, Rgb a, Rgb b, Rgb never, std::size_t changes,
                         std::chrono::milliseconds timeout,
                         std::vector<Clock::time_point>& times) const {
  const auto end = Clock::now() + timeout;
  std::optional<bool> showingA;
  while (times.size() < changes && Clock::now() < end) {
    const Rgb seen = Pixel(x, y);
    const auto now = Clock::now();
    if (Near(seen, a) || Near(seen, b)) {
      if (showingA != Near(seen, a)) times.push_back(now);
      showingA = Near(seen, a);
    } else if (showingA && Near(seen, never)) {
      return false;
    }
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

std::string RuntimeE2E::SlowPhoto() const {
  // As many pixels and scans as the runtime decodes: 2^28 grey pixels, each of the 32 scans a
  // pass over every block's 63 coefficients. A few kilobytes; about four seconds of a core.
  return Photo("slow.jpg",
               fixtures::ProgressiveBomb(16384, 16384, jpeg::TBounds{}.MaxComponentScans,
                                         {.grey = true, .refine = true}));
}

void RuntimeE2E::EndsWhileDecodingAfterWheelNotches(const std::function<void(Process&)>& end) {
  const Rgb waiting{16, 39, 154}, first{0, 200, 0}, slowColour{255, 0, 255};
  const std::string slow = SlowPhoto() + ":60:" + Hex(slowColour);
  const std::string small = Photo("small.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}));
  struct Phase {
    const char* name;
    std::vector<std::string> slides;
    Rgb shown;                        // on the screen while the photo decodes
    std::chrono::milliseconds after;  // from its showing until the input
  };
  for (const Phase& phase :
       {Phase{"the first slide's photo", {slow}, waiting, 300ms},
        Phase{"the second slide's photo", {small + ":1:" + Hex(first), slow}, first, 1300ms}}) {
    SCOPED_TRACE(phase.name);
    Process run = Start(Show(phase.slides));
    ASSERT_TRUE(WaitForPixel(5, 5, phase.shown));
    std::this_thread::sleep_for(phase.after);
    Input({"click", "--repeat", "80", "--delay", "1", "5"});
    EXPECT_TRUE(run.Running()) << "the wheel ended the show";
    end(run);
    // The slow photo's slide never shows: its decode was stopped, not finished.
    const auto ended = Clock::now();
    bool slideShown = false;
    while (run.Running() && Clock::now() < ended + 10s) {
      slideShown = slideShown || Near(Pixel(5, 5), slowColour);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(slideShown) << "the show waited for the decode";
    EXPECT_EQ(run.Wait(0ms), 0);
    EXPECT_LT(Clock::now() - ended, Host().endsWithin);
    ASSERT_TRUE(WaitForPixel(5, 5, Rgb{}, 5s) || !Near(Pixel(5, 5), phase.shown));
  }
}

Process RuntimeE2E::Start(const std::string& file, const std::vector<std::string>& args,
                          const std::vector<std::string>& env) const {
  std::vector<std::string> command = Host().launcher;
  command.push_back(file);
  command.insert(command.end(), args.begin(), args.end());
  std::vector<std::string> environment = env;
  environment.insert(environment.end(), Host().env.begin(), Host().env.end());
  return Process(command, environment);
}

Bytes NeverSilentWav(double seconds, int rate) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(100 + (i * 37) % 20000);
  return fixtures::MakeWav(samples, 1, rate);
}

bool Sounded(const std::string& capture) {
  if (!std::filesystem::exists(capture)) return false;
  const Bytes raw = fixtures::ReadFile(capture);
  return std::any_of(raw.begin(), raw.end(), [](std::uint8_t byte) { return byte != 0; });
}

namespace {

constexpr Rgb kBackground{16, 39, 154};
const Rgb kGreen{0, 200, 0};

// A one-slide show on green, 60 seconds.
std::vector<std::string> GreenSlide(const std::string& photo) {
  return {photo + ":60:" + Hex(kGreen)};
}

TEST_P(RuntimeE2E, TheShowsPayloadStartsAtTheRuntimesSize) {
  const Bytes runtime = fixtures::ReadFile(Host().runtime);
  const Bytes show =
      fixtures::ReadFile(Show({Photo("p.jpg", fixtures::MakeJpeg(8, 8, {200, 100, 50})) + ":7"}));
  ASSERT_GT(show.size(), runtime.size() + show::HeaderSize(1, 1));
  EXPECT_TRUE(std::equal(runtime.begin(), runtime.end(), show.begin()));
  const auto header = show::DecodeHeader(
      [&show](std::uint64_t at, std::size_t count) {
        return std::optional<Bytes>(Bytes(show.begin() + at, show.begin() + at + count));
      },
      runtime.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->SoundSize, 0u);
  EXPECT_EQ(header->PhotoSizes.size(), 1u);
  EXPECT_EQ(header->Order, (show::TOrder{{0, 7, 0x00E74538}}));
  // The show runs, so the runtime found its payload there.
  Process run = Start((dir_ / "Show.scr").string());
  EXPECT_TRUE(WaitForPixel(320, 240, Rgb{200, 100, 50}, 15s));
}

TEST_P(RuntimeE2E, SlideZeroIsCentredOnItsColourAtItsNaturalSize) {
  // 201 x 101: left = 219.5 -> 220, top = 189.5 -> 190 (halves to even).
  const Rgb colour{250, 250, 0}, fill{200, 40, 40};
  const auto show =
      Show({Photo("odd.jpg", fixtures::MakeJpeg(201, 101, fill)) + ":60:" + Hex(colour)});
  Process run = Start(show);
  ASSERT_TRUE(WaitForPixel(320, 240, fill))
      << "shows " << Describe(Pixel(320, 240)) << ", ended with " << run.Wait(0ms);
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

TEST_P(RuntimeE2E, AGreyPhotoShowsItsGreyLevels) {
  // 64 x 32 at (288, 224): dark grey on the left half, light grey on the right.
  fixtures::JpegOptions grey;
  grey.colours = fixtures::JpegColours::Grey;
  grey.quality = 100;
  const Rgb dark{40, 40, 40}, light{200, 200, 200};
  const auto photo =
      Photo("grey.jpg", fixtures::EncodeJpeg(
                            64, 32, [&](int x, int) { return x < 32 ? dark : light; }, grey));
  Process run = Start(Show(GreenSlide(photo)));
  ASSERT_TRUE(WaitForPixel(300, 240, dark)) << "shows " << Describe(Pixel(300, 240));
  ExpectPixels({{288, 224, dark},
                {315, 255, dark},
                {324, 224, light},
                {351, 255, light},
                {287, 240, kGreen},
                {352, 240, kGreen},
                {320, 223, kGreen},
                {320, 256, kGreen}},
               6);
}

TEST_P(RuntimeE2E, APhotoLargerThanTheScreenIsCentredAndCutOff) {
  // 801 x 601 with a light block from (80, 60) to (400, 300): centred at left -80 (-80.5 to
  // even) and top -60 (-60.5), so the block starts at the screen's top-left corner.
  const std::string big = (dir_ / "big.jpg").string();
  ASSERT_EQ(RunToEnd({"/usr/bin/convert", "-size", "801x601", "xc:#202020", "-fill", "#E0E0E0",
                      "-draw", "rectangle 80,60 400,300", "-quality", "100", big}),
            0);
  Process run = Start(Show({big + ":60:00FF00"}));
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

TEST_P(RuntimeE2E, APhonePhotoStandsUprightAsItsExifOrientationSays) {
  // Stored 400 x 300, red above blue, "turned a quarter clockwise": upright 300 x 400, blue on
  // the left and red on the right, centred at (170, 40).
  const Rgb red{220, 30, 30}, blue{30, 30, 220}, colour{0, 200, 0};
  fixtures::JpegOptions options;
  options.orientation = 6;
  const auto photo =
      Photo("phone.jpg", fixtures::EncodeJpeg(
                             400, 300, [&](int, int y) { return y < 150 ? red : blue; }, options));
  Process run = Start(Show({photo + ":60:" + Hex(colour)}));
  ASSERT_TRUE(WaitForPixel(200, 240, blue)) << "shows " << Describe(Pixel(200, 240));
  ExpectPixels({{170, 40, blue},
                {316, 439, blue},
                {324, 40, red},
                {469, 439, red},
                {169, 240, colour},
                {470, 240, colour},
                {320, 39, colour},
                {320, 440, colour}},
               12);
}

TEST_P(RuntimeE2E, AShowBuiltWithTheFitShrinksALargerPhotoToTheScreen) {
  // 1280 x 480, red on the left half and blue on the right: fitted to 640 x 240, centred
  // 120 pixels down on the slide's colour.
  const Rgb red{220, 30, 30}, blue{30, 30, 220}, colour{0, 200, 0};
  fixtures::JpegOptions options;
  options.quality = 95;
  const auto photo =
      Photo("wide.jpg", fixtures::EncodeJpeg(
                            1280, 480, [&](int x, int) { return x < 640 ? red : blue; }, options));
  Process run = Start(Show({"--fit", photo + ":60:" + Hex(colour)}));
  ASSERT_TRUE(WaitForPixel(160, 240, red)) << "shows " << Describe(Pixel(160, 240));
  ExpectPixels({{0, 120, red},
                {316, 240, red},
                {324, 240, blue},
                {639, 359, blue},
                {320, 119, colour},
                {320, 360, colour},
                {0, 0, colour}},
               12);
}

TEST_P(RuntimeE2E, AButtonEndsTheShowWhileItsPhotoIsStillBeingDecoded) {
  Process run = Start(Show({SlowPhoto() + ":60:00C800"}));
  ASSERT_TRUE(WaitForPixel(5, 5, kBackground));  // the window is up, the photo decodes
  std::this_thread::sleep_for(300ms);
  Input({"click", "1"});
  // The decode takes seconds; the button ends the show long before it would finish.
  EXPECT_EQ(run.Wait(3s), 0);
}

// However many harmless events wait before it (more than the end check used to look at), a
// key ends the show while a photo decodes.
TEST_P(RuntimeE2E, AKeyAfterEightyWheelNotchesEndsTheShowWhileAPhotoDecodes) {
  EndsWhileDecodingAfterWheelNotches([](Process&) { Input({"key", "space"}); });
}

TEST_P(RuntimeE2E, TheNextSlideFollowsAfterTheFirstOnesTimeAndTheShowWraps) {
  const Rgb first{255, 0, 0}, second{0, 0, 255};
  const auto photo = Photo("p.jpg", fixtures::MakeJpeg(32, 32, {128, 128, 128}));
  Process run = Start(Show({photo + ":1:" + Hex(first), photo + ":1:" + Hex(second)}));
  ASSERT_TRUE(WaitForPixel(5, 5, first));
  const auto shown = Clock::now();
  ASSERT_TRUE(WaitForPixel(5, 5, second, 5s));
  EXPECT_GE(Clock::now() - shown, 800ms);
  ASSERT_TRUE(WaitForPixel(5, 5, first, 5s));  // after the last entry, entry 0 again
  Input({"key", "space"});
  EXPECT_EQ(run.Wait(), 0);
}

TEST_P(RuntimeE2E, LargePhotosChangeOnScreenOnTimeSlideAfterSlide) {
  // Two 24-megapixel photos, a second each; every change comes within 50 ms of the second the
  // slide before it stood, counted from the moment it showed.
  const Rgb red{220, 0, 0}, blue{0, 0, 220};
  const auto first = Photo("a.jpg", fixtures::MakeJpeg(6000, 4000, red));
  const auto second = Photo("b.jpg", fixtures::MakeJpeg(6000, 4000, blue));
  Process run = Start(Show({first + ":1:" + Hex(kGreen), second + ":1:" + Hex(kGreen)}));
  std::vector<Clock::time_point> times;
  EXPECT_TRUE(Changes(kWidth / 2, kHeight / 2, red, blue, kGreen, 11, 30s, times));
  ASSERT_EQ(times.size(), 11u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    const auto late = times[i] - (times[i - 1] + 1s);
    EXPECT_LT(std::chrono::abs(late), 50ms)
        << "change " << i << " came " << std::chrono::duration<double, std::milli>(late).count()
        << " ms from its time";
  }
  Input({"key", "space"});
  EXPECT_EQ(run.Wait(), 0);
}

TEST_P(RuntimeE2E, NoSlidesColourShowsBetweenTwoPhotosThatCoverIt) {
  // Slides of 0 seconds, changing as fast as they can: the screen's centre goes from one photo
  // to the other without ever showing the green around them.
  const Rgb red{220, 0, 0}, blue{0, 0, 220};
  constexpr std::uint32_t kGreenColorref = 0x0000C800;
  Process run = Start(
      ShowOf(Payload({{0, 0, kGreenColorref}, {1, 0, kGreenColorref}},
                     {fixtures::MakeJpeg(320, 240, red), fixtures::MakeJpeg(300, 200, blue)})));
  std::vector<Clock::time_point> times;
  EXPECT_TRUE(Changes(kWidth / 2, kHeight / 2, red, blue, kGreen, 21, 30s, times));
  EXPECT_EQ(times.size(), 21u);
  Input({"key", "space"});
  EXPECT_EQ(run.Wait(), 0);
}

TEST_P(RuntimeE2E, AFadeShowShowsBothPhotosMixedHalfWayThroughTheFade) {
  // Two seconds each, so the fade lasts one: between red and blue the centre shows frames of
  // both mixed, half and half among them; the corner mixes the slides' colours as well.
  const Rgb red{220, 0, 0}, blue{0, 0, 220};
  Process run =
      Start(ShowOf(Payload({{0, 2, 0x00000000}, {1, 2, 0x00FFFFFF}},
                           {fixtures::MakeJpeg(320, 240, red), fixtures::MakeJpeg(320, 240, blue)},
                           {}, show::kReservedValue | show::kReservedFade)));
  ASSERT_TRUE(WaitForPixel(kWidth / 2, kHeight / 2, red));
  bool halfWay = false, greyCorner = false;
  const auto end = Clock::now() + 10s;
  while (!Near(Pixel(kWidth / 2, kHeight / 2), blue) && Clock::now() < end) {
    halfWay = halfWay || Near(Pixel(kWidth / 2, kHeight / 2), {110, 0, 110}, 20);
    greyCorner = greyCorner || Near(Pixel(2, 2), {128, 128, 128}, 20);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(halfWay);
  EXPECT_TRUE(greyCorner);
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), blue));
  EXPECT_TRUE(WaitForPixel(2, 2, {255, 255, 255}, 2s));
  Input({"key", "space"});
  EXPECT_EQ(run.Wait(), 0);
}

TEST_P(RuntimeE2E, PointerMovesOfTwoPixelsKeepTheShowAndThreeEndIt) {
  Process run = Start(Show(GreenSlide(Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9})))));
  ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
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

TEST_P(RuntimeE2E, AKeyOrAButtonEndsTheShowWithExitCodeZero) {
  const auto show = Show(GreenSlide(Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}))));
  // Alt+F4 is a system key: it ends the show through the system's close.
  for (const auto& input : std::vector<std::vector<std::string>>{
           {"key", "a"}, {"click", "1"}, {"click", "3"}, {"key", "alt+F4"}}) {
    SCOPED_TRACE(input[1]);
    Process run = Start(show);
    ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
    Input(input);
    EXPECT_EQ(run.Wait(), 0);
    // Wait for the window to go before the next round.
    ASSERT_TRUE(WaitForPixel(5, 5, Rgb{}, 5s) || !Near(Pixel(5, 5), kGreen));
  }
}

TEST_P(RuntimeE2E, ASecondShowEndsAtOnceWhileTheFirstRunsOn) {
  const auto show = Show(GreenSlide(Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}))));
  Process first = Start(show);
  ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
  EXPECT_EQ(Start(show).Wait(), 0);
  EXPECT_EQ(Start(Host().runtime).Wait(), 0);  // any show file, the runtime too
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(Near(Pixel(5, 5), kGreen));
}

TEST_P(RuntimeE2E, TheRuntimeAloneEndsAtOnceWithoutShowingAnything) {
  const Rgb before = Pixel(5, 5);
  EXPECT_EQ(Start(Host().runtime).Wait(), 0);
  EXPECT_TRUE(Near(Pixel(5, 5), before));
  EXPECT_FALSE(Near(Pixel(5, 5), kBackground));
}

TEST_P(RuntimeE2E, AShowCutShortInsideAPhotoRunsUntilThatPhotoIsDue) {
  const auto photo = Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}));
  const auto other = Photo("q.jpg", fixtures::MakeJpeg(40, 30, {90, 9, 9}));
  const auto show = Show({photo + ":1:" + Hex(kGreen), other + ":1:0000FF"});
  Bytes bytes = fixtures::ReadFile(show);
  bytes.resize(bytes.size() - 10);
  fixtures::WriteFile(show, bytes);
  ::chmod(show.c_str(), 0755);
  Process run = Start(show);
  ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(run.Wait(), 0);
}

TEST_P(RuntimeE2E, AShowRebuiltUnderItsNameWhileItRunsKeepsShowingItsOwnPhotos) {
  // Two slides of one second: the first photo red, the second a green one; the rebuilt show
  // has other photos, of other sizes, at other places in the file.
  const Rgb red{220, 20, 20}, green{20, 220, 20};
  const auto show = Show({Photo("a.jpg", fixtures::MakeJpeg(60, 40, red)) + ":1:000000",
                          Photo("b.jpg", fixtures::MakeJpeg(60, 40, green)) + ":1:FFFFFF"});
  Process run = Start(show);
  ASSERT_TRUE(WaitForPixel(320, 240, red));
  Show({Photo("c.jpg", fixtures::MakeJpeg(300, 200, {20, 20, 220})) + ":1:FF00FF",
        Photo("d.jpg", fixtures::MakeJpeg(10, 10, {250, 250, 250})) + ":1:00FFFF"});
  // The running show goes on with its own slides, in its own order.
  ASSERT_TRUE(WaitForPixel(320, 240, green, 5s)) << "shows " << Describe(Pixel(320, 240));
  EXPECT_TRUE(Near(Pixel(5, 5), Rgb{255, 255, 255}));
  ASSERT_TRUE(WaitForPixel(320, 240, red, 5s)) << "shows " << Describe(Pixel(320, 240));
  EXPECT_TRUE(run.Running());  // stopped when run goes
}

// Windows starts a screen saver with "/s" to run it, "/c" to configure it and "/p HANDLE" for
// the preview monitor of its settings; anything else may come too.
enum class Starts { Show, EndsAtOnce, SettingsBox };
struct StartCase {
  std::vector<std::string> args;
  Starts onWindows;  // what the Windows runtime does; the Linux runtime shows the show
};

TEST_P(RuntimeE2E, EveryStartRunsTheFullScreenShowExceptWindowsPreviewAndSettings) {
  const auto show = Show(GreenSlide(Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}))));
  // 1234 names no window: the preview has nowhere to draw.
  for (const StartCase& c : std::vector<StartCase>{{{}, Starts::Show},
                                                   {{"/s"}, Starts::Show},
                                                   {{"/c"}, Starts::SettingsBox},
                                                   {{"/C:1234"}, Starts::SettingsBox},
                                                   {{"/pizza"}, Starts::Show},
                                                   {{"/p", "1234"}, Starts::EndsAtOnce},
                                                   {{"/P:1234"}, Starts::EndsAtOnce},
                                                   {{"-p", "1234"}, Starts::EndsAtOnce},
                                                   {{"/p"}, Starts::EndsAtOnce}}) {
    SCOPED_TRACE(c.args.empty() ? std::string("no arguments") : c.args[0]);
    const Starts expected = Host().readsWindowsStarts ? c.onWindows : Starts::Show;
    const Rgb before = Pixel(5, 5);
    Process run = Start(show, c.args);
    if (expected == Starts::SettingsBox) {
      // A message box, no show; OK ends the program.
      ASSERT_TRUE(WaitForWindowNamed("Corvantis Lumivane ScreenSaver"));
      EXPECT_TRUE(Near(Pixel(5, 5), before)) << "shows " << Describe(Pixel(5, 5));
      EXPECT_TRUE(run.Running());
      // Focus only once the box is mapped: focusing a window not yet shown is an X error.
      Input({"search", "--sync", "--onlyvisible", "--name", "Corvantis Lumivane ScreenSaver",
             "windowfocus", "--sync", "key", "Return"});
      EXPECT_EQ(run.Wait(), 0);
      continue;
    }
    if (expected == Starts::EndsAtOnce) {
      EXPECT_EQ(run.Wait(), 0);
      EXPECT_TRUE(Near(Pixel(5, 5), before)) << "shows " << Describe(Pixel(5, 5));
      continue;
    }
    ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
    // How a show ends is tested above: this one is stopped, and its window goes with it.
    run.Signal(SIGKILL);
    EXPECT_NE(run.Wait(), -1);
    ASSERT_TRUE(WaitForPixel(5, 5, Rgb{}, 5s) || !Near(Pixel(5, 5), kGreen));
  }
}

TEST_P(RuntimeE2E, TheSoundLoopsWhileTheShowRuns) {
  // 0.1 s of distinct, never silent samples at 22050 Hz, mono.
  std::vector<std::int16_t> samples(2205);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(100 + (i * 37) % 20000);
  const auto wav = (dir_ / "loop.wav").string();
  fixtures::WriteFile(wav, fixtures::MakeWav(samples));
  const auto capture = (dir_ / "capture.raw").string();
  const auto show = Show(GreenSlide(Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}))), wav);
  Process run = Start(show, {}, Host().captureSound(capture));
  ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
  // Until the capture holds a few loops' worth: the system may take a while to open its
  // sound device.
  const auto captureSize = [&capture] {
    std::error_code error;
    const auto size = std::filesystem::file_size(capture, error);
    return error ? 0 : size;
  };
  const auto end = Clock::now() + 15s;
  while (Clock::now() < end && captureSize() < 6 * sizeof(std::int16_t) * samples.size())
    std::this_thread::sleep_for(50ms);
  Input({"key", "q"});
  ASSERT_EQ(run.Wait(), 0);

  // The capture may begin and end with silence, and a busy machine may leave gaps of silence
  // in it; the clip is never silent, so from its first samples on, what is not silence
  // repeats the clip.
  const Bytes raw = fixtures::ReadFile(capture);
  std::vector<std::int16_t> captured(raw.size() / 2);
  for (std::size_t i = 0; i < captured.size(); ++i)
    captured[i] = static_cast<std::int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  const auto start =
      std::search(captured.begin(), captured.end(), samples.begin(), samples.begin() + 16);
  ASSERT_NE(start, captured.end());
  std::vector<std::int16_t> sounded;
  std::copy_if(start, captured.end(), std::back_inserter(sounded),
               [](std::int16_t sample) { return sample != 0; });
  ASSERT_GE(sounded.size(), 2 * samples.size()) << "less than two loops captured";
  for (std::size_t i = 0; i < sounded.size(); ++i)
    ASSERT_EQ(sounded[i], samples[i % samples.size()]) << "sample " << i;
}

// A show whose stored sound was damaged after the build, as a file damaged on the disk or
// written by another program would be: the runtime checks the sound against its block and
// plays none of it. The show itself runs as ever and ends with 0, with no crash seconds in.
TEST_P(RuntimeE2E, AStoredSoundThatCannotBePlayedLeavesTheShowSilent) {
  struct Damage {
    const char* name;
    void (*apply)(Bytes& show, std::size_t soundAt);
  };
  // The stored WAV: "RIFF", size, "WAVE", the 24-byte fmt chunk, then "data" at 36, its size
  // at 40 and the samples from 44.
  const Damage damages[] = {
      {"data chunk id", [](Bytes& show, std::size_t at) { show[at + 36] = 'D'; }},
      {"data chunk size past the end",
       [](Bytes& show, std::size_t at) {
         show::PutU32(show.data() + at + 40, show::GetU32(show.data() + at + 40) + 4096);
       }},
      {"cut in its samples",
       [](Bytes& show, std::size_t at) {
         // The block and SoundSize lose their last 1000 bytes; the photo follows the block.
         const std::size_t soundSizeAt = at - show::HeaderSize(1, 1) + show::kSoundSizeAt;
         const std::uint32_t size = show::GetU32(show.data() + soundSizeAt);
         show::PutU32(show.data() + soundSizeAt, size - 1000);
         const auto end = show.begin() + static_cast<std::ptrdiff_t>(at + size);
         show.erase(end - 1000, end);
       }},
  };
  const auto wav = (dir_ / "s.wav").string();
  fixtures::WriteFile(wav, NeverSilentWav(0.5));
  const auto built = fixtures::ReadFile(
      Show(GreenSlide(Photo("p.jpg", fixtures::MakeJpeg(40, 30, {9, 9, 9}))), wav));
  const std::size_t soundAt = std::filesystem::file_size(Host().runtime) + show::HeaderSize(1, 1);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    Bytes bytes = built;
    damage.apply(bytes, soundAt);
    const auto show = (dir_ / "Damaged.scr").string();
    fixtures::WriteFile(show, bytes);
    ::chmod(show.c_str(), 0755);
    const auto capture = (dir_ / (std::string("capture-") + damage.name)).string();
    Process run = Start(show, {}, Host().captureSound(capture));
    ASSERT_TRUE(WaitForPixel(5, 5, kGreen));
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(run.Running());
    Input({"key", "a"});
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_FALSE(Sounded(capture));
    ASSERT_TRUE(WaitForPixel(5, 5, Rgb{}, 5s) || !Near(Pixel(5, 5), kGreen));
  }
}

}  // namespace
}  // namespace lv::testing
