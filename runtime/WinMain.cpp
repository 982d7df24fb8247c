// The program entry of the Windows runtime, Lumivane-win64.scr. Started by Windows for the
// preview monitor of the screen-saver settings ("/p HANDLE") it opens no window and ends;
// every other start ("/s", "/c", none, anything else) runs the full-screen show of the
// payload behind its own bytes, unless a show already runs. Every path ends with exit code 0.
#include "Win32.h"

#include <exception>
#include <string>

#include "Payload.h"
#include "PayloadOffset.h"
#include "ScreenSaver.h"
#include "ShowFileReader.h"
#include "StartArgs.h"
#include "WinScreen.h"
#include "WinSound.h"

namespace {

// The running executable's full path, however long.
std::wstring OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (lv::runtime::IsPreviewStart(argc, argv)) return 0;
  // Pixels are the screen's own even on a scaled display: a photo is shown 1:1.
  ::SetProcessDPIAware();
  if (::FindWindowA("LumivaneSS", nullptr) != nullptr) return 0;  // a show already runs

  try {
    lv::runtime::WinScreen screen(::GetModuleHandleA(nullptr));
    lv::runtime::WinSound sound;
    lv::runtime::TScreenSaver saver{screen, sound, {}, {}};
    saver.Show.File = lv::runtime::ShowFileReader(OwnPath());
    saver.Show.PayloadOffset = lv::runtime::PayloadOffset();
    lv::runtime::RunScreenSaver(saver);
    sound.Stop();  // before the sound data go away with the show
  } catch (const std::exception&) {
    // Out of memory: the show ends as after any other failure.
  }
  return 0;
}
