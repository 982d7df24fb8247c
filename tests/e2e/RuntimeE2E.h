// End-to-end runs of real show files, built by lvbuild, on the private X server that
// with-xvfb starts (640 x 480). The same cases run against each runtime: the Linux runtime
// started directly, and the Windows runtime started under Wine. RuntimeE2ECases.cpp holds the
// cases; each test program instantiates them for its runtime.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/Fixtures.h"
#include "tests/support/Process.h"
#include "tests/support/XScreen.h"

namespace lv::testing {

// How the tests run one runtime.
struct RuntimeHost {
  std::string name;
  // The runtime file that shows are built on.
  std::string runtime;
  // lvbuild's options that choose it.
  std::vector<std::string> buildOptions;
  // Put in front of a show file's path to start it: nothing, or the Wine loader.
  std::vector<std::string> launcher;
  // Extra environment of every show process.
  std::vector<std::string> env;
  // True when the runtime reads Windows' starts: "/p HANDLE" (any case, "-p", "/p:HANDLE")
  // draws into that window and ends at once without one, "/c" shows a message box instead of
  // the show; false when the runtime reads no arguments at all.
  bool readsWindowsStarts = false;
  // How long the show's process may take to go after a key or a close: Wine, without a window
  // manager, takes about two seconds to end a Windows program's window.
  std::chrono::milliseconds endsWithin{1000};
  // Sets up capturing what a show plays into the raw file capture (16-bit samples of the
  // WAV's own rate and channels); returns the extra environment of the show's process.
  std::vector<std::string> (*captureSound)(const std::string& capture) = nullptr;
};

std::ostream& operator<<(std::ostream& out, const RuntimeHost& host);

class RuntimeE2E : public ::testing::TestWithParam<RuntimeHost> {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  void SetUp() override;

  fixtures::Rgb Pixel(int x, int y) const { return screen_.Pixel(x, y); }
  // Each pixel (x, y) shows its colour, within tolerance on each channel.
  void ExpectPixels(const std::vector<std::tuple<int, int, fixtures::Rgb>>& expected,
                    int tolerance) const;
  void MovePointer(int x, int y) const { screen_.MovePointer(x, y); }
  // Waits until the pixel shows the colour; false after the timeout.
  bool WaitForPixel(int x, int y, fixtures::Rgb colour,
                    std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
  // Runs xdotool with the arguments and expects it to succeed.
  static void Input(const std::vector<std::string>& xdotoolArgs);

  // Writes a photo into the test's folder and returns its path.
  std::string Photo(const std::string& name, const fixtures::Bytes& jpeg) const;
  // Builds a show with lvbuild on this runtime from PHOTO:SECONDS:RRGGBB arguments.
  std::string Show(const std::vector<std::string>& slides, const std::string& sound = {},
                   const std::string& name = "Show.scr") const;
  // A show file of this runtime and a payload made here (ShowFixtures.h), for options that
  // lvbuild is not asked for.
  std::string ShowOf(const fixtures::Bytes& payload, const std::string& name = "Show.scr") const;
  // The times at which the pixel (x, y) turned from one of the colours to the other, the first
  // showing of either included, polled every millisecond until `changes` have been seen or
  // the timeout has passed; false when it showed `never` in between.
  bool Changes(int x, int y, fixtures::Rgb a, fixtures::Rgb b, fixtures::Rgb never,
               std::size_t changes, std::chrono::milliseconds timeout,
               std::vector<std::chrono::steady_clock::time_point>& times) const;
  // A small progressive photo whose decode takes several seconds, the longest a photo may take.
  std::string SlowPhoto() const;
  // While a photo decodes, first the first slide's, then, in a second show, the second slide's
  // once the first slide's second is over: 80 wheel notches, which do not end the show, then
  // `end`; the show must end with 0 within the host's endsWithin, never showing the photo.
  void EndsWhileDecodingAfterWheelNotches(const std::function<void(Process&)>& end);
  // Starts a show file (or the runtime itself) the way this runtime is started.
  Process Start(const std::string& file, const std::vector<std::string>& args = {},
                const std::vector<std::string>& env = {}) const;

  const RuntimeHost& Host() const { return GetParam(); }
  // Waits until an X window of the given name exists; false after 15 seconds.
  static bool WaitForWindowNamed(const std::string& name);

  XScreen screen_;
  fixtures::TempDir dir_;
};

// The cases on two monitors side by side (RuntimeMonitorsE2ECases.cpp): a 1440 x 600 screen
// whose RandR monitors are 800 x 600 at (0, 0) and 640 x 480 at (800, 0).
class TwoMonitorsE2E : public RuntimeE2E {
 protected:
  void SetUp() override;
  // A photo red on its left half and blue on its right.
  std::string Halves(int width, int height) const;
};

// Runs a command to its end; its exit status, or -1 after a minute.
int RunToEnd(const std::vector<std::string>& command);
// "RRGGBB" for lvbuild.
std::string Hex(fixtures::Rgb c);
std::string Describe(fixtures::Rgb c);
// A WAV of the rate (8 kHz unless given), mono, of distinct, never silent samples: seconds
// long.
fixtures::Bytes NeverSilentWav(double seconds, int rate = 8000);
// Whether a captured sound holds anything but silence; a file that is not there holds nothing.
bool Sounded(const std::string& capture);

}  // namespace lv::testing
