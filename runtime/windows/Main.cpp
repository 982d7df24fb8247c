// The program entry of the Windows runtime. Started by Windows for the preview monitor of the
// screen-saver settings ("/p HANDLE") it draws the show in miniature into that window, silent,
// until the window goes; for the settings ("/c") it says in a message box that there are none;
// every other start ("/s", none, anything else) runs the full-screen show of the payload behind
// its own bytes. A show ends at once while another runs. Every path ends with exit code 0.
#include "runtime/Names.h"
#include "runtime/RunShow.h"
#include "runtime/StartArgs.h"
#include "runtime/windows/Screen.h"
#include "runtime/windows/Sound.h"
#include "runtime/windows/Win32.h"

namespace {

// The window a start names, if it is one.
HWND StartWindow(const lv::runtime::TStart& start) {
  const HWND window = reinterpret_cast<HWND>(start.Window);
  return window != nullptr && ::IsWindow(window) ? window : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lv::runtime;
  const TStart start = ReadStartArgs(argc, argv);
  if (start.Kind == TStartKind::Configure) {
    ::MessageBoxA(StartWindow(start), "This screen saver has no options that you can set.",
                  kWindowTitle, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // Pixels are the screen's own even on a scaled display: a photo is shown 1:1.
  ::SetProcessDPIAware();
  const HINSTANCE instance = ::GetModuleHandleA(nullptr);
  if (start.Kind == TStartKind::Preview) {
    const HWND parent = StartWindow(start);
    if (parent == nullptr) return 0;
    return StartShow<WinScreen, NoSound>([] {}, instance, parent);
  }
  return StartShow<WinScreen, WinSound>([] {}, instance, HWND{nullptr});
}
