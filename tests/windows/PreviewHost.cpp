// Windows' preview monitor, played by a test host: a parent window with a 152 x 112 child, as
// the screen-saver settings have, and the show started by CreateProcess with "/p <child>".
// The show must put a child window of that size into it, live while the parent lives, and end
// within a second after the parent is destroyed.
//
// Where the system shows what another process draws into a child window of the host, the
// miniature must show the show's slide: its photo's colour at the centre, a slide's colour in
// the corner. Whether it does is found out first with a control: this program started again
// with --paint, which draws one colour into a child window of the preview the way the show
// draws (its own window class, GetDC and FillRect). The screen is read back with GetPixel on
// the screen's device context, which the host checks against a child window of its own.
// Exit code 0 when all holds; otherwise 1, with what failed on standard error.
// Usage: preview_host SHOW.scr PHOTO_RRGGBB SLIDE_RRGGBB...   (SHOW.scr a Windows path; under
//          Wine Z:/... names a Linux file)
//        preview_host --paint WINDOW   (the control)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/Names.h"
#include "runtime/windows/Win32.h"

namespace {

constexpr int kPreviewWidth = 152;
constexpr int kPreviewHeight = 112;
constexpr const char* kControlClass = "LumivanePreviewControl";
constexpr const char* kOwnClass = "LumivanePreviewHostOwn";
constexpr COLORREF kControlColour = RGB(0, 255, 255);
constexpr COLORREF kOwnColour = RGB(255, 0, 255);

int Fail(const char* what) {
  std::fprintf(stderr, "preview_host: %s\n", what);
  return 1;
}

// Handles the calling thread's messages until `milliseconds` have passed or `process` (if any)
// has ended; true when it ended.
bool PumpUntil(HANDLE process, DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= milliseconds) return false;
    const DWORD waiting = process != nullptr ? 1 : 0;
    const DWORD woken =
        ::MsgWaitForMultipleObjects(waiting, &process, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    if (waiting != 0 && woken == WAIT_OBJECT_0) return true;
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
  }
}

// A window class of this program whose windows are filled with `colour`.
bool RegisterFilledClass(const char* name, COLORREF colour) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &::DefWindowProcA;
  windowClass.hInstance = ::GetModuleHandleA(nullptr);
  windowClass.hbrBackground = ::CreateSolidBrush(colour);
  windowClass.lpszClassName = name;
  return windowClass.hbrBackground != nullptr && ::RegisterClassA(&windowClass) != 0;
}

// A visible child window of class `name` filling `parent`.
HWND FillingChild(const char* name, HWND parent) {
  RECT client{};
  if (!::GetClientRect(parent, &client)) return nullptr;
  const HWND child =
      ::CreateWindowExA(0, name, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                        parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
  if (child != nullptr) ::UpdateWindow(child);
  return child;
}

// The control: a child window of `parent` filled with kControlColour through GetDC, as the
// show paints, again and again until the window is closed or its parent goes.
int Paint(HWND parent) {
  if (!::IsWindow(parent) || !RegisterFilledClass(kControlClass, kControlColour))
    return Fail("the control has no window");
  const HWND child = FillingChild(kControlClass, parent);
  if (child == nullptr) return Fail("the control has no window");
  const HBRUSH brush = ::CreateSolidBrush(kControlColour);
  while (::IsWindow(child) && ::IsWindow(parent)) {
    const HDC dc = ::GetDC(child);
    if (dc != nullptr) {
      const RECT all{0, 0, kPreviewWidth, kPreviewHeight};
      ::FillRect(dc, &all, brush);
      ::ReleaseDC(child, dc);
    }
    PumpUntil(nullptr, 100);
  }
  ::DeleteObject(brush);
  return 0;
}

// Whether the screen shows about `colour` (each channel within 8) at (x, y) of `window`.
bool ScreenShows(HWND window, int x, int y, COLORREF colour) {
  POINT at{x, y};
  if (!::ClientToScreen(window, &at)) return false;
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return false;
  const COLORREF shown = ::GetPixel(screen, at.x, at.y);
  ::ReleaseDC(nullptr, screen);
  if (shown == CLR_INVALID) return false;
  const auto within = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
  return within(GetRValue(shown), GetRValue(colour)) &&
         within(GetGValue(shown), GetGValue(colour)) && within(GetBValue(shown), GetBValue(colour));
}

// Pumps until `shown` holds, for at most `milliseconds`; whether it came to hold.
template <class Shown>
bool PumpUntilShown(HANDLE process, DWORD milliseconds, Shown shown) {
  for (DWORD waited = 0; waited < milliseconds; waited += 100) {
    if (shown()) return true;
    if (PumpUntil(process, 100)) return shown();
  }
  return shown();
}

// Starts the command line `command`; its process, or none.
HANDLE Start(std::string command) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
    return nullptr;
  ::CloseHandle(started.hThread);
  return started.hProcess;
}

std::string Quoted(const char* path) {
  return "\"" + std::string(path) + "\"";
}

std::string WindowArgument(HWND window) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

// Whether what another process draws into a child window of `preview` reaches the screen: the
// control's colour shows there within three seconds.
bool OthersDrawingShows(const char* self, HWND preview) {
  const HANDLE control = Start(Quoted(self) + " --paint " + WindowArgument(preview));
  if (control == nullptr) return false;
  HWND child = nullptr;
  for (int round = 0; round < 150 && child == nullptr; ++round) {
    if (PumpUntil(control, 100)) break;
    child = ::FindWindowExA(preview, nullptr, kControlClass, nullptr);
  }
  const bool shows =
      child != nullptr && PumpUntilShown(control, 3000, [&] {
        return ScreenShows(preview, kPreviewWidth / 2, kPreviewHeight / 2, kControlColour);
      });
  if (child != nullptr) ::PostMessageA(child, WM_CLOSE, 0, 0);
  if (!PumpUntil(control, 5000)) ::TerminateProcess(control, 1);
  ::CloseHandle(control);
  // The preview shows its own background again before the show starts.
  ::InvalidateRect(preview, nullptr, TRUE);
  PumpUntil(nullptr, 200);
  return shows;
}

// The show's window inside the preview, once it is there with the preview's size.
bool ShowWindowIn(HWND preview) {
  const HWND shown = ::FindWindowExA(preview, nullptr, lv::runtime::kWindowClass, nullptr);
  RECT client{};
  return shown != nullptr && ::GetClientRect(shown, &client) && client.right == kPreviewWidth &&
         client.bottom == kPreviewHeight;
}

COLORREF ParseColour(const char* rrggbb) {
  const unsigned long value = std::strtoul(rrggbb, nullptr, 16);
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--paint")
    return Paint(reinterpret_cast<HWND>(std::strtoull(argv[2], nullptr, 10)));
  if (argc < 4) return Fail("usage: preview_host SHOW.scr PHOTO_RRGGBB SLIDE_RRGGBB...");
  const COLORREF photo = ParseColour(argv[2]);
  std::vector<COLORREF> slides;
  for (int i = 3; i < argc; ++i) slides.push_back(ParseColour(argv[i]));

  const HWND parent =
      ::CreateWindowExA(0, "STATIC", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                        240, nullptr, nullptr, nullptr, nullptr);
  const HWND preview =
      ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 20, kPreviewWidth,
                        kPreviewHeight, parent, nullptr, nullptr, nullptr);
  if (parent == nullptr || preview == nullptr || !RegisterFilledClass(kOwnClass, kOwnColour))
    return Fail("no windows");

  // The screen is read back where the host itself draws.
  const HWND own = FillingChild(kOwnClass, preview);
  if (own == nullptr) return Fail("no windows");
  const bool readable = PumpUntilShown(nullptr, 3000, [&] {
    return ScreenShows(preview, kPreviewWidth / 2, kPreviewHeight / 2, kOwnColour);
  });
  ::DestroyWindow(own);
  if (!readable) return Fail("the screen's pixels cannot be read back");
  const bool othersShow = OthersDrawingShows(argv[0], preview);

  const HANDLE show = Start(Quoted(argv[1]) + " /p " + WindowArgument(preview));
  if (show == nullptr) return Fail("the show did not start");
  bool there = false;
  for (int round = 0; round < 150 && !there; ++round) {
    if (PumpUntil(show, 100)) return Fail("the show ended while its parent lives");
    there = ShowWindowIn(preview);
  }
  if (!there) return Fail("no 152 x 112 window of the show in the preview");
  if (othersShow) {
    const bool drawn = PumpUntilShown(show, 10000, [&] {
      if (!ScreenShows(preview, kPreviewWidth / 2, kPreviewHeight / 2, photo)) return false;
      for (const COLORREF slide : slides) {
        if (ScreenShows(preview, 2, 2, slide)) return true;
      }
      return false;
    });
    if (!drawn) return Fail("the preview does not show the slide's photo and colour");
    std::puts("preview_host: the preview shows the slide");
  } else {
    std::puts(
        "preview_host: this system shows nothing that another process draws into a child "
        "window (the control's colour is not on screen), so the preview's pixels go unchecked");
  }
  if (PumpUntil(show, 1500)) return Fail("the show ended while its parent lives");

  ::DestroyWindow(parent);
  const bool ended = PumpUntil(show, 1000);
  if (!ended) ::TerminateProcess(show, 1);
  DWORD code = 1;
  ::GetExitCodeProcess(show, &code);
  ::CloseHandle(show);
  if (!ended) return Fail("the show lived on for a second after its parent went");
  if (code != 0) return Fail("the show ended with an exit code other than 0");
  std::puts("preview_host: the show lived in the preview and ended with it");
  return 0;
}
