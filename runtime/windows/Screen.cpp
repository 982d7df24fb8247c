#include "runtime/windows/Screen.h"

#include <optional>

#include "runtime/Dib.h"
#include "runtime/Names.h"
#include "runtime/ScreenSaver.h"

namespace lv::runtime {

namespace {

COLORREF AsColorref(std::uint32_t colorref) {
  return static_cast<COLORREF>(colorref & 0x00FFFFFF);
}

// The show's messages as the system's, for posting; input is never posted.
UINT SystemMessage(MessageKind kind) {
  switch (kind) {
    case MessageKind::Paint:
      return WM_PAINT;
    case MessageKind::Timer:
      return WM_TIMER;
    case MessageKind::Destroy:
      return WM_DESTROY;
    default:
      return WM_NULL;
  }
}

// The timer with which a preview looks for its parent, and how often.
constexpr UINT_PTR kParentTimer = 1;
constexpr UINT kParentCheckMs = 250;

// The virtual screen: the rectangle around every monitor, in screen coordinates.
TRect VirtualScreen() {
  return TRect{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
               ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoA(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<TRect>*>(list)->push_back(
        TRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  return TRUE;
}

bool IsInput(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_KEYDOWN || message == WM_LBUTTONDOWN ||
         message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// The system's messages as the show's. Keys with Alt held and F10 arrive as WM_SYSKEYDOWN and
// are left to the default procedure, which turns Alt+F4 into WM_DESTROY.
std::optional<Message> ShowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return Message{MessageKind::Paint};
    case WM_TIMER:
      if (wParam != 0) return std::nullopt;
      return Message{MessageKind::Timer};
    case WM_MOUSEMOVE:
      return Message{MessageKind::MouseMove, LOWORD(lParam), HIWORD(lParam)};
    case WM_KEYDOWN:
      return Message{MessageKind::KeyDown};
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return Message{MessageKind::ButtonDown};
    case WM_DESTROY:
      return Message{MessageKind::Destroy};
    default:
      return std::nullopt;
  }
}

}  // namespace

WinScreen::WinScreen(HINSTANCE instance, HWND previewParent)
    : instance_(instance), parent_(previewParent) {}

WinScreen::~WinScreen() {
  if (class_ != 0) ::UnregisterClassA(kWindowClass, instance_);
  if (background_ != nullptr) ::DeleteObject(background_);
}

LRESULT CALLBACK WinScreen::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // The default procedure runs first: it validates a repainted window (erasing it with the
  // class background) before the show draws the slide over it.
  const LRESULT result = ::DefWindowProcA(window, message, wParam, lParam);
  auto* self = reinterpret_cast<WinScreen*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return result;
  if (self->parent_ != nullptr) {
    // A preview: input belongs to the settings dialog; the show ends with its parent.
    if (IsInput(message)) return result;
    if (message == WM_TIMER && wParam == kParentTimer) {
      if (!::IsWindow(self->parent_)) self->pending_.push_back(Message{MessageKind::Destroy});
      return result;
    }
  }
  if (const auto taken = ShowMessage(message, wParam, lParam)) {
    self->pending_.push_back(*taken);
    // A window destroyed from another thread (a preview's, with its parent) gets WM_DESTROY
    // while GetMessage handles a sent message, and GetMessage then waits on for a posted one:
    // a thread message wakes it, so the close runs at once.
    if (taken->Kind == MessageKind::Destroy)
      ::PostThreadMessageA(::GetCurrentThreadId(), WM_NULL, 0, 0);
  }
  return result;
}

bool WinScreen::CreateWindow() {
  background_ = ::CreateSolidBrush(AsColorref(kBackgroundColor));
  WNDCLASSA windowClass{};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
  windowClass.lpfnWndProc = &WinScreen::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  windowClass.hbrBackground = background_;
  windowClass.lpszClassName = kWindowClass;
  class_ = ::RegisterClassA(&windowClass);
  if (class_ == 0) return false;
  // Made visible by ShowWindow, once the payload has been read.
  if (parent_ != nullptr) {
    RECT client{};
    if (!::GetClientRect(parent_, &client)) return false;
    window_ = ::CreateWindowExA(0, kWindowClass, kWindowTitle, WS_CHILD, 0, 0, client.right,
                                client.bottom, parent_, nullptr, instance_, this);
    return window_ != nullptr && ::SetTimer(window_, kParentTimer, kParentCheckMs, nullptr) != 0;
  }
  const TRect area = VirtualScreen();
  window_ = ::CreateWindowExA(WS_EX_TOPMOST, kWindowClass, kWindowTitle, WS_POPUP, area.Left,
                              area.Top, area.Width, area.Height, nullptr, nullptr, instance_, this);
  return window_ != nullptr;
}

void WinScreen::ShowWindow() {
  ::ShowWindow(window_, SW_SHOW);
  ::UpdateWindow(window_);
  if (parent_ != nullptr) return;
  // The keys go to the show, whatever window had the focus when it started.
  ::SetForegroundWindow(window_);
  ::ShowCursor(FALSE);
}

void WinScreen::HideWindow() {
  ::ShowWindow(window_, SW_HIDE);
}

bool WinScreen::GetMessage(Message& message) {
  while (pending_.empty()) {
    MSG system{};
    const BOOL got = ::GetMessageA(&system, nullptr, 0, 0);
    if (got == 0) {
      message = Message{MessageKind::Quit};
      return true;
    }
    if (got < 0) return false;
    ::TranslateMessage(&system);
    ::DispatchMessageA(&system);
  }
  message = pending_.front();
  pending_.pop_front();
  return true;
}

void WinScreen::PostMessage(const Message& message) {
  if (message.Kind == MessageKind::Quit) {
    ::PostQuitMessage(0);
    return;
  }
  const UINT system = SystemMessage(message.Kind);
  if (system != WM_NULL) ::PostMessageA(window_, system, 0, 0);
}

bool WinScreen::EndRequested(TPoint start) {
  for (const Message& taken : pending_) {
    if (EndsShow(taken, start)) return true;
  }
  // Peeking one kind at a time finds the first message of that kind wherever it waits in the
  // queue, however many others (wheel notches, system keys) came before it. It runs no window
  // procedure for posted messages and leaves them queued; the newest pointer move stands for
  // all, as the system keeps only one.
  for (const UINT kind :
       {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_DESTROY, WM_MOUSEMOVE}) {
    MSG system{};
    // A preview's input is the settings dialog's: it interrupts no decode.
    if ((parent_ != nullptr && IsInput(kind)) ||
        !::PeekMessageA(&system, nullptr, kind, kind, PM_NOREMOVE))
      continue;
    const auto waiting = ShowMessage(system.message, system.wParam, system.lParam);
    if (waiting && EndsShow(*waiting, start)) return true;
  }
  // A close asked of the window (taskkill, the session ending), which the default procedure
  // turns into WM_DESTROY, and the quit message.
  for (const UINT kind : {WM_CLOSE, WM_QUIT}) {
    MSG system{};
    if (::PeekMessageA(&system, nullptr, kind, kind, PM_NOREMOVE)) return true;
  }
  return false;
}

void WinScreen::SetTimer(std::uint32_t milliseconds) {
  ::SetTimer(window_, 0, milliseconds, nullptr);
}

void WinScreen::KillTimer() {
  ::KillTimer(window_, 0);
}

TPoint WinScreen::CursorPos() {
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(window_, &point);
  return TPoint{point.x, point.y};
}

TScreenSize WinScreen::ScreenSize() {
  RECT client{};
  ::GetClientRect(window_, &client);
  return TScreenSize{client.right, client.bottom};
}

std::vector<TMonitor> WinScreen::Monitors() {
  const TScreenSize window = ScreenSize();
  if (parent_ != nullptr) {
    // The miniature of the primary screen.
    return {TMonitor{{0, 0, window.Width, window.Height},
                     {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}}};
  }
  std::vector<TRect> found;
  ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&found));
  // In window coordinates: the window starts at the virtual screen's corner.
  const TRect area = VirtualScreen();
  std::vector<TMonitor> monitors;
  for (const TRect& r : found)
    monitors.push_back(
        {{r.Left - area.Left, r.Top - area.Top, r.Width, r.Height}, {r.Width, r.Height}});
  if (monitors.empty()) monitors.push_back({{0, 0, window.Width, window.Height}, window});
  return monitors;
}

int WinScreen::DisplayDepth() {
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return 24;
  const int depth = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  ::ReleaseDC(nullptr, screen);
  return depth;
}

int WinScreen::RefreshRate() {
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return kDefaultRefreshRate;
  // 0 and 1 stand for the hardware's default rate.
  const int rate = ::GetDeviceCaps(screen, VREFRESH);
  ::ReleaseDC(nullptr, screen);
  return rate > 1 ? rate : kDefaultRefreshRate;
}

HDC WinScreen::PaintDc() {
  if (dc_ == nullptr) dc_ = ::GetDC(window_);
  return dc_;
}

void WinScreen::FillRect(int left, int top, int width, int height, std::uint32_t colorref) {
  const HDC dc = PaintDc();
  if (dc == nullptr) return;
  const HBRUSH brush = ::CreateSolidBrush(AsColorref(colorref));
  const RECT rect{left, top, left + width, top + height};
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

bool WinScreen::DrawBitmap(const std::uint8_t* header, const std::uint8_t* bits, int left, int top,
                           const TRect& clip) {
  const HDC dc = PaintDc();
  if (dc == nullptr) return false;
  const dib::TDibInfo info = dib::ReadInfoHeader(header);
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, clip.Left, clip.Top, clip.Left + clip.Width, clip.Top + clip.Height);
  // The slide image is already a device-independent bitmap: drawn 1:1, never stretched.
  const bool drawn =
      ::StretchDIBits(dc, left, top, info.Width, info.Height, 0, 0, info.Width, info.Height, bits,
                      reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY) != 0;
  ::RestoreDC(dc, saved);
  return drawn;
}

void WinScreen::EndPaint() {
  if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  dc_ = nullptr;
}

}  // namespace lv::runtime
