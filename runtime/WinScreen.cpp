/*
 * Runs the show's window on Win32 and turns its traffic into the show's own messages. WindowProc
 * lets the default procedure act first, then appends what ShowMessage recognises to pending_, and
 * GetMessage pumps the system's queue until pending_ has an entry to hand out. PostMessage goes
 * the other way, through the system's queue, so a posted message comes back by the same path.
 * Drawing shares one device context, fetched at the first draw and held until EndPaint.
 * CreateWindow has to succeed before anything is shown, timed or drawn.
 */
#include "runtime/WinScreen.h"

#include <optional>

#include "runtime/Dib.h"
#include "runtime/Names.h"
#include "runtime/ScreenSaver.h"

namespace lv::runtime {

namespace {

COLORREF AsColorref(std::uint32_t colorref) {
  // Clears the top byte, which GDI reads as a colour type and not as colour: 0xFF102030 becomes
  // 0x00102030.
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
    // Input kinds end up here; PostMessage takes WM_NULL as "post nothing".
    default:
      return WM_NULL;
  }
}

// The system's messages as the show's. Keys with Alt held and F10 arrive as WM_SYSKEYDOWN and
// are left to the default procedure, which turns Alt+F4 into WM_DESTROY.
std::optional<Message> ShowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return Message{MessageKind::Paint};
    case WM_TIMER:
      // Timer 0 is the one SetTimer starts; a tick of any other id is not the show's.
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

WinScreen::WinScreen(HINSTANCE instance) : instance_(instance) {}

WinScreen::~WinScreen() {
  if (class_ != 0) ::UnregisterClassA(kWindowClass, instance_);
  if (background_ != nullptr) ::DeleteObject(background_);
}

LRESULT CALLBACK WinScreen::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The last argument of CreateWindowExA arrives here, and the window keeps it so that this static
  // procedure can find its object.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // The default procedure runs first: it validates a repainted window (erasing it with the
  // class background) before the show draws the slide over it.
  const LRESULT result = ::DefWindowProcA(window, message, wParam, lParam);
  auto* self = reinterpret_cast<WinScreen*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE find no object yet and get the default handling alone.
  if (self != nullptr) {
    // Queued, not acted on: the system also calls this procedure directly, from inside calls such
    // as UpdateWindow.
    if (const auto taken = ShowMessage(message, wParam, lParam)) self->pending_.push_back(*taken);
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
  // These metrics describe the primary monitor, whose top-left corner is the 0, 0 used below.
  const TScreenSize size = ScreenSize();
  // Made visible by ShowWindow, once the payload has been read.
  window_ = ::CreateWindowExA(WS_EX_TOPMOST, kWindowClass, kWindowTitle, WS_POPUP, 0, 0, size.Width,
                              size.Height, nullptr, nullptr, instance_, this);
  return window_ != nullptr;
}

// UpdateWindow sends WM_PAINT straight to WindowProc, past the system's queue, so the background
// is erased before it returns and a Paint waits in pending_ for the next GetMessage.
void WinScreen::ShowWindow() {
  ::ShowWindow(window_, SW_SHOW);
  ::UpdateWindow(window_);
  ::ShowCursor(FALSE);
}

void WinScreen::HideWindow() {
  ::ShowWindow(window_, SW_HIDE);
}

bool WinScreen::GetMessage(Message& message) {
  // A loop, because many dispatched messages mean nothing to the show and leave pending_ empty.
  while (pending_.empty()) {
    MSG system{};
    const BOOL got = ::GetMessageA(&system, nullptr, 0, 0);
    // Zero is WM_QUIT, which belongs to no window and never reaches WindowProc, so the Quit is
    // made here.
    if (got == 0) {
      message = Message{MessageKind::Quit};
      return true;
    }
    // A negative result is an error, reported as false with the message left untouched.
    if (got < 0) return false;
    ::TranslateMessage(&system);
    ::DispatchMessageA(&system);
  }
  message = pending_.front();
  pending_.pop_front();
  return true;
}

void WinScreen::PostMessage(const Message& message) {
  // Quit has no window message; PostQuitMessage makes GetMessageA return zero later.
  if (message.Kind == MessageKind::Quit) {
    ::PostQuitMessage(0);
    return;
  }
  const UINT system = SystemMessage(message.Kind);
  if (system != WM_NULL) ::PostMessageA(window_, system, 0, 0);
}

bool WinScreen::EndRequested(TPoint start) {
  // Messages already taken from the system come first. This loop is over before the first peek,
  // since peeking can deliver sent messages and so let WindowProc append to pending_.
  for (const Message& taken : pending_) {
    if (EndsShow(taken, start)) return true;
  }
  // Peeking runs no window procedure for posted messages and leaves them queued; the newest
  // pointer move stands for all, as the system keeps only one.
  for (const UINT kind :
       {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_DESTROY, WM_MOUSEMOVE}) {
    MSG system{};
    // The same kind as lower and upper bound lets through this kind alone, so harmless messages
    // queued ahead cannot hide it.
    if (!::PeekMessageA(&system, nullptr, kind, kind, PM_NOREMOVE)) continue;
    const auto waiting = ShowMessage(system.message, system.wParam, system.lParam);
    if (waiting && EndsShow(*waiting, start)) return true;
  }
  MSG quit{};
  // A waiting quit ends the show by itself; left in the queue, it is still there for GetMessage.
  return ::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

// Calling it again replaces the running timer, as the window and the id are the same. Without a
// callback the ticks arrive as WM_TIMER.
void WinScreen::SetTimer(std::uint32_t milliseconds) {
  ::SetTimer(window_, 0, milliseconds, nullptr);
}

// A tick already queued is not withdrawn and can still arrive afterwards.
void WinScreen::KillTimer() {
  ::KillTimer(window_, 0);
}

TPoint WinScreen::CursorPos() {
  POINT point{};
  ::GetCursorPos(&point);
  return TPoint{point.x, point.y};
}

TScreenSize WinScreen::ScreenSize() {
  return TScreenSize{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

int WinScreen::DisplayDepth() {
  const HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return 24;
  // Bits per plane times planes, so 32 bits in 1 plane give 32.
  const int depth = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  ::ReleaseDC(nullptr, screen);
  return depth;
}

HDC WinScreen::PaintDc() {
  // A failed GetDC leaves dc_ null, so the next draw tries again.
  if (dc_ == nullptr) dc_ = ::GetDC(window_);
  return dc_;
}

void WinScreen::FillRect(int left, int top, int width, int height, std::uint32_t colorref) {
  const HDC dc = PaintDc();
  if (dc == nullptr) return;
  const HBRUSH brush = ::CreateSolidBrush(AsColorref(colorref));
  // GDI leaves out the right and bottom edges: left 10 and width 5 give right 15 and fill columns
  // 10 to 14.
  const RECT rect{left, top, left + width, top + height};
  ::FillRect(dc, &rect, brush);
  ::DeleteObject(brush);
}

// GDI gets the header as a BITMAPINFO, so a colour table must follow it directly, while the bits
// may lie elsewhere. False means no device context or no rows copied.
bool WinScreen::DrawBitmap(const std::uint8_t* header, const std::uint8_t* bits, int left,
                           int top) {
  const HDC dc = PaintDc();
  if (dc == nullptr) return false;
  const dib::TDibInfo info = dib::ReadInfoHeader(header);
  // The slide image is already a device-independent bitmap: drawn 1:1, never stretched.
  return ::StretchDIBits(dc, left, top, info.Width, info.Height, 0, 0, info.Width, info.Height,
                         bits, reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS,
                         SRCCOPY) != 0;
}

void WinScreen::EndPaint() {
  if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
  // Cleared so that the next draw fetches a new context and a second EndPaint releases nothing.
  dc_ = nullptr;
}

}  // namespace lv::runtime
