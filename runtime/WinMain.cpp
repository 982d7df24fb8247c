// The program entry of the Windows runtime. Started by Windows for the preview monitor of the
// screen-saver settings ("/p HANDLE") it opens no window and ends; every other start ("/s",
// "/c", none, anything else) runs the full-screen show of the payload behind its own bytes,
// unless a show already runs. Every path ends with exit code 0.
#include "runtime/RunShow.h"
#include "runtime/StartArgs.h"
#include "runtime/Win32.h"
#include "runtime/WinScreen.h"
#include "runtime/WinSound.h"

int main(int argc, char** argv) {
  if (lv::runtime::IsPreviewStart(argc, argv)) return 0;
  // Pixels are the screen's own even on a scaled display: a photo is shown 1:1.
  ::SetProcessDPIAware();
  return lv::runtime::StartShow<lv::runtime::WinScreen, lv::runtime::WinSound>(
      [] {}, ::GetModuleHandleA(nullptr));
}
