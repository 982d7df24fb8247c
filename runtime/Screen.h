// The screen layer the runtime's window procedure is written against: one window covering every
// monitor, with its message queue, timer 0, the pointer and painting. The SDL2 layer (SdlScreen,
// Linux) and the Win32 layer (WinScreen, Windows) implement it for the real programs; unit tests
// drive the procedure with a fake.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lv::runtime {

// The window procedure's message vocabulary. Input messages come from the user; the others
// are posted by the runtime itself (or by the layer for the system's own requests) and are
// delivered in the order in which they were posted.
enum class MessageKind {
  Create,      // the window is being created (sent, never posted)
  Paint,       // draw the whole screen
  Timer,       // timer 0 has elapsed, or the first tick was posted
  MouseMove,   // the pointer moved to (X, Y), in window coordinates
  KeyDown,     // a key that is not a system key (no Alt held, not F10)
  ButtonDown,  // the left, right or middle mouse button
  Destroy,     // close the show
  Quit,        // leave the message loop
};

struct Message {
  MessageKind Kind = MessageKind::Paint;
  int X = 0;
  int Y = 0;
};

struct TPoint {
  int X = 0;
  int Y = 0;
};

struct TScreenSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TScreenSize&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TRect&) const = default;
};

// One monitor of the window: its rectangle in window coordinates, and the size of the screen
// it stands for. They are the same size, except in a preview, which shows a miniature of a
// screen larger than itself.
struct TMonitor {
  TRect Area;
  TScreenSize Shows;
};

// How far the pointer may move from where it was at start, in each direction, without
// ending the show.
inline constexpr int kPointerTolerance = 2;

// Whether (x, y) lies more than kPointerTolerance pixels from start in either direction.
constexpr bool BeyondTolerance(TPoint start, int x, int y) {
  return x < start.X - kPointerTolerance || x > start.X + kPointerTolerance ||
         y < start.Y - kPointerTolerance || y > start.Y + kPointerTolerance;
}

// Whether the window procedure ends the show on the message, for a pointer that was at start
// when the show began. Mouse positions travel as 16-bit words, as in the system's messages.
constexpr bool EndsShow(const Message& message, TPoint start) {
  switch (message.Kind) {
    case MessageKind::KeyDown:
    case MessageKind::ButtonDown:
    case MessageKind::Destroy:
    case MessageKind::Quit:
      return true;
    case MessageKind::MouseMove:
      return BeyondTolerance(start, static_cast<std::uint16_t>(message.X),
                             static_cast<std::uint16_t>(message.Y));
    default:
      return false;
  }
}

// Where a side of length `length` starts when centred on a screen side of length `screen`:
// (screen - length) / 2, a half going to the even neighbour.
constexpr int CentredStart(int screen, int length) {
  const int difference = screen - length;
  const int half = difference >> 1;  // rounds towards minus infinity
  if (difference % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;  // exactly between half and half + 1
}

// The refresh rate of a display that does not tell its own.
inline constexpr int kDefaultRefreshRate = 60;

class Screen {
 public:
  virtual ~Screen() = default;

  // Makes the full-screen, always-on-top window, not yet visible; false when there is none.
  virtual bool CreateWindow() = 0;
  // Shows the window on the background colour RGB(16, 39, 154) and hides the pointer.
  virtual void ShowWindow() = 0;
  // Takes the window off the screen at once, before the show's close does anything slower.
  virtual void HideWindow() = 0;
  // Waits for the next message of the window; false when none can be retrieved.
  virtual bool GetMessage(Message& message) = 0;
  virtual void PostMessage(const Message& message) = 0;
  // Whether a message that ends the show (EndsShow, for a pointer that was at start) is
  // waiting, without taking any message out of the queue. A long decode asks this now and
  // then, so a key or a close request ends the show while a photo is being decoded.
  virtual bool EndRequested(TPoint start) = 0;
  // Called now and then while a slide decodes on another thread, after EndRequested: work the
  // screen can do ahead of the slide's paint. Nothing by default.
  virtual void WhileDecoding() {}

  // Starts timer 0 with the given period, replacing a running one.
  virtual void SetTimer(std::uint32_t milliseconds) = 0;
  virtual void KillTimer() = 0;
  // The time the show's fades are measured in.
  virtual std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  // How many times a second the display shows a new picture, which a fade draws frames at.
  virtual int RefreshRate() { return kDefaultRefreshRate; }

  // Pointer position in window coordinates.
  virtual TPoint CursorPos() = 0;
  // The window's size.
  virtual TScreenSize ScreenSize() = 0;
  // The monitors the window covers, each showing the slide on its own; at least one.
  virtual std::vector<TMonitor> Monitors() = 0;
  // Bits per pixel of the display.
  virtual int DisplayDepth() = 0;

  // Painting: fill a rectangle with a COLORREF (0x00BBGGRR), draw a device-independent bitmap
  // (Dib.h) at 1:1 with its top-left corner at (left, top), cut off at the edges of `clip`
  // and of the window; EndPaint puts what was drawn on the screen.
  virtual void FillRect(int left, int top, int width, int height, std::uint32_t colorref) = 0;
  virtual bool DrawBitmap(const std::uint8_t* header, const std::uint8_t* bits, int left, int top,
                          const TRect& clip) = 0;
  virtual void EndPaint() = 0;
};

}  // namespace lv::runtime
