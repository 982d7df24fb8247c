// Windows' preview monitor, played by a test host: a parent window with a 152 x 112 child, as
// the screen-saver settings have, and the show started by CreateProcess with "/p <child>".
// The show must put a child window of that size into it, live while the parent lives, and end
// within a second after the parent is destroyed. Exit code 0 when all holds; otherwise 1, with
// what failed on standard error.
// Usage: preview_host SHOW.scr (a Windows path; under Wine Z:/... names a Linux file)
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/Names.h"
#include "runtime/windows/Win32.h"

namespace {

constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;

int Fail(const char* what) {
  std::fprintf(stderr, "preview_host: %s\n", what);
  return 1;
}

// Handles the host's own messages until `milliseconds` have passed or the process has ended;
// true when it ended.
bool PumpUntil(HANDLE process, DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    const DWORD woken =
        ::MsgWaitForMultipleObjects(1, &process, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
  }
}

// The show's window inside the preview, once it is there with the preview's size.
bool ShowWindowIn(HWND preview) {
  const HWND shown = ::FindWindowExA(preview, nullptr, lv::runtime::kWindowClass, nullptr);
  RECT client{};
  return shown != nullptr && ::GetClientRect(shown, &client) && client.right == kPreviewWidth &&
         client.bottom == kPreviewHeight;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: preview_host SHOW.scr");
  const HWND parent =
      ::CreateWindowExA(0, "STATIC", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                        240, nullptr, nullptr, nullptr, nullptr);
  const HWND preview =
      ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 20, kPreviewWidth,
                        kPreviewHeight, parent, nullptr, nullptr, nullptr);
  if (parent == nullptr || preview == nullptr) return Fail("no windows");

  std::string command = "\"" + std::string(argv[1]) + "\" /p " +
                        std::to_string(reinterpret_cast<std::uintptr_t>(preview));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
    return Fail("the show did not start");
  ::CloseHandle(started.hThread);
  const HANDLE show = started.hProcess;

  bool there = false;
  for (int round = 0; round < 150 && !there; ++round) {
    if (PumpUntil(show, 100)) return Fail("the show ended while its parent lives");
    there = ShowWindowIn(preview);
  }
  if (!there) return Fail("no 152 x 112 window of the show in the preview");
  if (PumpUntil(show, 1500)) return Fail("the show ended while its parent lives");

  ::DestroyWindow(parent);
  const bool ended = PumpUntil(show, 1000);
  if (!ended) ::TerminateProcess(show, 1);
  DWORD code = 1;
  ::GetExitCodeProcess(show, &code);
  ::CloseHandle(show);
  if (!ended) return Fail("the show lived on for a second after its parent went");
  if (code != 0) return Fail("the show ended with an exit code other than 0");
  std::puts("preview_host: the show drew in the preview and ended with it");
  return 0;
}
