// The Windows wizard from end to end under 64-bit Wine, on with-xvfb's private 640 x 480
// screen, in run-under-wine's scratch prefix, from a copy of the Windows install folder at
// C:\Lumivane: its Welcome page against the Linux wizard's where both draw alike, then a walk
// from photos to a built show that Test starts through the shell, and the Photos page's
// Preview. Photos, sound and show lie in a folder named in Chinese with an emoji, the user's
// temporary folder (where the preview show goes) is named so too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "tests/support/Fixtures.h"
#include "tests/support/Process.h"
#include "tests/support/XScreen.h"

namespace lv::testing {
namespace {

using namespace std::chrono_literals;
using fixtures::Near;
using fixtures::Rgb;
namespace fs = std::filesystem;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kWine = "/usr/bin/wine";
// Wine turns file names and arguments into UTF-16 through the locale's character set.
const std::vector<std::string> kUtf8Locale = {"LC_ALL=C.UTF-8"};

// The folders as Windows names them (in UTF-8) and where they are in the prefix.
const std::string kInstallFolder = "C:\\Lumivane";
const std::string kPhotoFolder = "相片 🌄";
const std::string kTempFolder = "临时 🌡";
fs::path DriveC() {
  return fs::path(std::getenv("WINEPREFIX")) / "drive_c";
}
fs::path PhotoFolder() {
  return DriveC() / kPhotoFolder;
}

constexpr Rgb kRed{200, 40, 40};
constexpr Rgb kGreen{40, 200, 40};
constexpr Rgb kWhite{255, 255, 255};
// The wizard's face under Wine's Windows colours.
constexpr Rgb kFace{245, 245, 245};
// Around a slide's photo when the user chose no colour.
constexpr Rgb kDefaultColour{56, 69, 231};

// The scratch prefix as a user's system: Wine's Tahoma among the system's fonts (Wine does
// not load its own otherwise), the install folder, and the temporary folder.
class WizardPrefix : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "run under tests/windows/run-under-wine";
    const fs::path fonts = DriveC() / "windows" / "Fonts";
    for (const char* font : {"tahoma.ttf", "tahomabd.ttf"})
      fs::copy_file(fs::path("/usr/share/wine/fonts") / font, fonts / font,
                    fs::copy_options::overwrite_existing);
    fs::copy(LUMIVANE_WIN64_FOLDER, DriveC() / "Lumivane", fs::copy_options::recursive);
    fs::create_directory(PhotoFolder());
    fs::create_directory(DriveC() / kTempFolder);
    for (const char* name : {"TMP", "TEMP"}) {
      ASSERT_EQ(Process({kWine, "reg", "add", "HKCU\\Environment", "/v", name, "/t", "REG_SZ", "/d",
                         "C:\\" + kTempFolder, "/f"},
                        kUtf8Locale)
                    .Wait(60s),
                0);
    }
  }
};

const auto* const kPrefix = ::testing::AddGlobalTestEnvironment(new WizardPrefix);

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 30s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return condition();
}

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

void Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> command = {kXdotool};
  command.insert(command.end(), args.begin(), args.end());
  EXPECT_EQ(Process(command).Wait(30s), 0) << "xdotool " << args.front();
}

// The first visible window whose name (by "--name") or class (by "--class") matches regex.
std::optional<Box> FindWindow(const char* by, const std::string& regex) {
  const fixtures::TempDir dir;
  const Outcome found = Run(
      {kXdotool, "search", "--onlyvisible", by, regex, "getwindowgeometry", "--shell"}, dir.path());
  if (found.exit != 0) return std::nullopt;
  Box box;
  std::istringstream lines(found.out);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") box.x = value;
    if (key == "Y") box.y = value;
    if (key == "WIDTH") box.width = value;
    if (key == "HEIGHT") box.height = value;
  }
  return box;
}

std::optional<Box> Wizard() {
  return FindWindow("--name", "^Lumivane Wizard$");
}

// What the screen shows in box: rows of pixels, read through ImageMagick's import.
struct Picture {
  int width = 0, height = 0;
  fixtures::Bytes rgb;
  Rgb At(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
  // The pixels in which the other picture differs from this one; -1 when either is empty or
  // they differ in size.
  int Differing(const Picture& other) const {
    if (rgb.empty() || rgb.size() != other.rgb.size()) return -1;
    int differing = 0;
    for (std::size_t at = 0; at < rgb.size(); at += 3)
      differing += !std::equal(&rgb[at], &rgb[at] + 3, &other.rgb[at]);
    return differing;
  }
};

Picture Grab(const Box& box) {
  const fixtures::TempDir dir;
  const std::string file = (dir / "grab.rgb").string();
  const std::string crop = std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
                           std::to_string(box.x) + "+" + std::to_string(box.y);
  Picture picture{box.width, box.height, {}};
  if (Process({"/usr/bin/import", "-window", "root", "-crop", crop, "-depth", "8", "rgb:" + file})
          .Wait(30s) == 0) {
    picture.rgb = fixtures::ReadFile(file);
  }
  if (picture.rgb.size() != static_cast<std::size_t>(box.width) * box.height * 3) picture.rgb = {};
  return picture;
}

// Grabs box every moment until two grabs one after the other differ as wanted: the last
// grab, or an empty picture after 30 seconds.
Picture GrabUntil(const Box& box, const std::function<bool(int differing)>& wanted) {
  Picture last = Grab(box);
  const bool seen = WaitFor([&] {
    std::this_thread::sleep_for(300ms);
    Picture now = Grab(box);
    const bool done = wanted(now.Differing(last));
    last = std::move(now);
    return done;
  });
  return seen ? last : Picture{};
}

// The window once it has been drawn: two grabs a moment apart are the same.
Picture Settled(const Box& box) {
  return GrabUntil(box, [](int differing) { return differing == 0; });
}

// A text caret blinks in the window, and nothing else changes: its edit box has the keyboard
// focus, and its messages are being handled.
bool CaretBlinks(const Box& box) {
  return !GrabUntil(box, [](int differing) {
            return differing > 0 && differing <= 20;
          }).rgb.empty();
}

std::string Describe(Rgb c) {
  std::ostringstream text;
  text << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ')';
  return text.str();
}

// Points of the wizard's client area.
struct Point {
  int x, y;
};
constexpr Point kNext{359, 337}, kBack{284, 337}, kCancel{447, 337}, kPreview{196, 337};
constexpr Point kPhotoList{150, 250}, kTimeBox{410, 258}, kPhotoPreview{391, 172};
constexpr Point kOpenOrSave{409, 130}, kFitBox{49, 160}, kTest{195, 141};

// Clicks (twice for a double click) at a point of the window.
void Click(const Box& window, Point at, const char* clicks = "1") {
  Xdotool({"mousemove", std::to_string(window.x + at.x), std::to_string(window.y + at.y), "click",
           "--repeat", clicks, "1"});
}

// The wizard's Welcome page as a process of it shows it when it starts; Cancel then closes it.
Picture WelcomePage(Process& wizard) {
  std::optional<Box> window;
  EXPECT_TRUE(WaitFor([&] { return (window = Wizard()).has_value(); })) << "no wizard window";
  if (!window) return {};
  // The window's client area: Xvfb has no window manager to frame it.
  EXPECT_EQ(window->width, 495);
  EXPECT_EQ(window->height, 359);
  const Picture page = Settled(*window);
  Click(*window, kCancel);
  EXPECT_EQ(wizard.Wait(30s), 0) << "Cancel did not close the wizard";
  EXPECT_TRUE(WaitFor([] { return !Wizard(); }));
  return page;
}

// A part of the Welcome page that both systems draw alike, to within tolerance on each
// channel; with ring, only the box's border ring pixels wide.
struct Region {
  const char* what;
  Box box;
  int tolerance;
  int ring = 0;
};

// The picture and the white page are the same pixels on both systems. The texts are not
// compared: Wine draws Tahoma through GDI with hinted advances, which run wider than
// FreeType's (314 pixels against 288 for the first line). Qt's Fusion style on Linux and the
// Windows style under Wine paint the rest in their own greys (239 against 245 for the face,
// 159 against 166 for the separator's shadow) and the buttons' frames in their own shapes
// (rounded and shaded, 171 to 196 for the outline, against flat, 174): there the tolerance
// allows the styles' difference and no more than a few steps of grey, and a button moved or
// resized by a pixel still puts an outline against a face, 70 steps apart.
const Region kAlike[] = {
    {"the Welcome picture", {0, 0, 163, 311}, 2},
    {"the page's white above the texts", {163, 0, 332, 6}, 0},
    {"the page's white between the heading and Next's line", {163, 83, 332, 199}, 0},
    {"the page's white under the texts", {163, 300, 332, 11}, 0},
    {"the separator above the buttons", {0, 311, 495, 2}, 10},
    {"the face left of the buttons", {0, 313, 247, 46}, 8},
    {"the face above the buttons", {247, 313, 248, 13}, 8},
    {"the face between Next and Cancel", {397, 326, 13, 23}, 8},
    {"the face right of Cancel", {485, 326, 10, 23}, 8},
    {"the face under the buttons", {247, 349, 248, 10}, 8},
    {"Back's frame", {247, 326, 75, 23}, 40, 2},
    {"Next's frame", {322, 326, 75, 23}, 40, 2},
    {"Cancel's frame", {410, 326, 75, 23}, 40, 2},
};

void ExpectAlike(const Region& region, const Picture& linux, const Picture& windows) {
  const Box& b = region.box;
  int differing = 0;
  std::string first;
  for (int y = b.y; y < b.y + b.height; ++y) {
    for (int x = b.x; x < b.x + b.width; ++x) {
      const bool inRing = x < b.x + region.ring || x >= b.x + b.width - region.ring ||
                          y < b.y + region.ring || y >= b.y + b.height - region.ring;
      if (region.ring > 0 && !inRing) continue;
      if (Near(linux.At(x, y), windows.At(x, y), region.tolerance)) continue;
      if (differing++ == 0) {
        std::ostringstream text;
        text << x << ',' << y << ": Linux " << Describe(linux.At(x, y)) << ", Windows "
             << Describe(windows.At(x, y));
        first = text.str();
      }
    }
  }
  EXPECT_EQ(differing, 0) << region.what << " differs, first at " << first;
}

// The Linux wizard's Welcome page and the Windows wizard's, one after the other on one screen.
TEST(WizardWineE2E, WelcomePageIsTheLinuxWizardsWhereTheFontsAgree) {
  Process linuxWizard({LUMIVANE_LINUX_WIZARD}, {"QT_QPA_PLATFORM=xcb"});
  const Picture linux = WelcomePage(linuxWizard);
  Process windowsWizard({kWine, kInstallFolder + "\\lvWizard.exe"}, kUtf8Locale);
  const Picture windows = WelcomePage(windowsWizard);
  ASSERT_FALSE(linux.rgb.empty());
  ASSERT_FALSE(windows.rgb.empty());
  for (const Region& region : kAlike) ExpectAlike(region, linux, windows);
}

// One step of the walk: what it does, the input, and what shows that it is done.
struct Step {
  std::string what;
  std::function<void()> input;
  std::function<bool()> done;
};

class WizardWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.Connected()) << "run under tests/e2e/with-xvfb";
    fixtures::WriteFile(PhotoFolder() / "Red.jpg", fixtures::MakeJpeg(160, 120, kRed));
    fixtures::WriteFile(PhotoFolder() / "Green.jpg", fixtures::MakeJpeg(160, 120, kGreen));
    fixtures::WriteFile(PhotoFolder() / "Tune.wav",
                        fixtures::MakeWav(std::vector<std::int16_t>(8000, 1000), 1, 8000));
  }

  // The show that lvbuild makes from the walk's photos, times and sound on the same runtime.
  fs::path Reference() const {
    const fs::path out = dir_ / "Reference.scr";
    const fs::path folder = PhotoFolder();
    // A new show in the wizard shrinks photos larger than the screen: lvbuild's --fit.
    EXPECT_EQ(Process({LVBUILD_PATH, "--fit", "-o", out.string(), "--target", "windows",
                       "--runtime", (DriveC() / "Lumivane" / "Lumivane.scr").string(), "--sound",
                       (folder / "Tune.wav").string(), (folder / "Red.jpg").string(),
                       (folder / "Green.jpg").string() + ":7"})
                  .Wait(60s),
              0);
    return out;
  }

  static void Type(const std::string& text) {
    Xdotool({"type", "--delay", "40", text});
    Xdotool({"key", "Return"});
  }
  bool Shows(Point at, Rgb colour, int tolerance = 6) const {
    return Near(screen_.Pixel(window_.x + at.x, window_.y + at.y), colour, tolerance);
  }
  // A file dialog of the wizard's waiting for a name to be typed. Wine makes file dialogs
  // larger than this screen.
  bool DialogReady(const std::string& title) const {
    const std::optional<Box> dialog = FindWindow("--name", "^" + title + "$");
    if (!dialog) return false;
    const int left = std::max(dialog->x, 0), top = std::max(dialog->y, 0);
    const int right = std::min(dialog->x + dialog->width, screen_.Width());
    const int bottom = std::min(dialog->y + dialog->height, screen_.Height());
    return CaretBlinks({left, top, right - left, bottom - top});
  }
  static bool DialogGone(const std::string& title) {
    return !FindWindow("--name", "^" + title + "$");
  }
  // A show started from the file of that name (its window's class, in lower case) covers the
  // screen: its first slide, the red photo, in the middle of the default colour.
  bool ShowRuns(const std::string& file) const {
    const std::optional<Box> show = FindWindow("--class", "^" + file + "$");
    return show && show->x == 0 && show->y == 0 && show->width == screen_.Width() &&
           show->height == screen_.Height() &&
           Near(screen_.Pixel(show->width / 2, show->height / 2), kRed, 12) &&
           Near(screen_.Pixel(5, 5), kDefaultColour);
  }
  static bool ShowGone(const std::string& file) { return !FindWindow("--class", "^" + file + "$"); }

  XScreen screen_;
  fixtures::TempDir dir_;
  Box window_;
};

// Through the wizard as a user goes: two photos and a time, a sound, a name, the build; Test;
// back to the photos and Preview; Cancel. File dialogs are Windows' own; they open in the
// wizard's current folder, the photos' folder, where the files are chosen by their names. The
// folder's name is not typed: xdotool types a character outside the keyboard map through a key
// it remaps for the moment, and Wine reads that key now with, now without the new mapping.
TEST_F(WizardWalk, PhotosToShowTestAndPreview) {
  const fs::path show = PhotoFolder() / "Holiday.scr";
  const fs::path preview = DriveC() / kTempFolder / "Preview.scr";
  const fs::path reference = Reference();
  Process wizard(
      {"/usr/bin/env", "-C", PhotoFolder().string(), kWine, kInstallFolder + "\\lvWizard.exe"},
      kUtf8Locale);
  std::optional<Box> window;
  ASSERT_TRUE(WaitFor([&] { return (window = Wizard()).has_value(); })) << "no wizard window";
  window_ = *window;
  const auto sameAsReference = [&](const fs::path& built) {
    return fs::exists(built) && fixtures::ReadFile(built) == fixtures::ReadFile(reference);
  };

  const std::string openPhotos = "Lumivane - Open jpg image\\(s\\)";
  const std::vector<Step> walk = {
      {"Next to the Photos page", [&] { Click(window_, kNext); },
       [&] { return Shows(kPhotoList, kWhite); }},
      {"Insert on the list opens the photo dialog",
       [&] {
         Click(window_, kPhotoList);
         Xdotool({"key", "Insert"});
       },
       [&] { return DialogReady(openPhotos); }},
      {"both photos chosen; the last one added is shown", [&] { Type(R"("Red.jpg" "Green.jpg")"); },
       [&] { return DialogGone(openPhotos) && Shows(kPhotoPreview, kGreen, 12); }},
      {"a time typed for it",
       [&] {
         Click(window_, kTimeBox, "2");
         Xdotool({"key", "ctrl+a"});
         Xdotool({"type", "7"});
       },
       [] { return true; }},
      {"Next to the Sound page", [&] { Click(window_, kNext); },
       [&] { return Shows(kPhotoList, kFace); }},
      {"Open... opens the sound dialog", [&] { Click(window_, kOpenOrSave); },
       [&] { return DialogReady("Lumivane - Open"); }},
      {"the sound chosen", [&] { Type("Tune.wav"); },
       [&] { return DialogGone("Lumivane - Open"); }},
      // The shrink box, checked, shows white or its dark mark there; the pages around it
      // the page's face.
      {"Next to the Name page", [&] { Click(window_, kNext); },
       [&] { return !Shows(kFitBox, kFace); }},
      {"Save... opens the save dialog", [&] { Click(window_, kOpenOrSave); },
       [&] { return DialogReady("Lumivane - Save"); }},
      {"the show's name given", [&] { Type("Holiday"); },
       [&] { return DialogGone("Lumivane - Save"); }},
      {"Next builds the show, lvbuild's to the byte, and shows the Finish page",
       [&] { Click(window_, kNext); },
       [&] { return Shows(kFitBox, kFace) && sameAsReference(show); }},
      {"Test starts the show through the shell", [&] { Click(window_, kTest); },
       [&] { return ShowRuns("holiday.scr"); }},
      {"a key ends the show",
       [] {
         Xdotool({"key", "a"});
       },
       [] { return ShowGone("holiday.scr"); }},
      {"Edit goes back to the Photos page", [&] { Click(window_, kBack); },
       [&] { return Shows(kPhotoList, kWhite); }},
      {"Preview builds the same show into the temporary folder and starts it",
       [&] { Click(window_, kPreview); },
       [&] { return sameAsReference(preview) && ShowRuns("preview.scr"); }},
      {"a key ends the preview",
       [] {
         Xdotool({"key", "a"});
       },
       [] { return ShowGone("preview.scr"); }},
      {"Cancel closes the wizard and deletes the preview show", [&] { Click(window_, kCancel); },
       [&] { return !wizard.Running() && !fs::exists(preview); }},
  };
  for (const Step& step : walk) {
    step.input();
    ASSERT_TRUE(WaitFor(step.done)) << "not done: " << step.what;
  }
  EXPECT_EQ(wizard.Wait(), 0);
}

}  // namespace
}  // namespace lv::testing
