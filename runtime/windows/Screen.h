// The screen layer on Win32: the window class kWindowClass (Names.h), one topmost popup window
// covering the virtual screen, every monitor on it, or, for Windows' preview monitor, a child
// window filling the window it is given; timer 0, posted messages through the thread's message
// queue, and GDI painting (solid brushes, StretchDIBits at 1:1). The system's window procedure
// turns the messages the show cares about into the screen layer's vocabulary and leaves everything
// else, after them too, to the default window procedure.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/Screen.h"
#include "runtime/windows/Win32.h"

namespace lv::runtime {

class WinScreen final : public Screen {
 public:
  // With a preview parent the show is a miniature in a child window of it: no input ends it,
  // the pointer stays, and it ends when the parent goes.
  WinScreen(HINSTANCE instance, HWND previewParent);
  ~WinScreen() override;  // unregisters the class
  WinScreen(const WinScreen&) = delete;
  WinScreen& operator=(const WinScreen&) = delete;

  bool CreateWindow() override;
  void ShowWindow() override;
  void HideWindow() override;
  bool GetMessage(Message& message) override;
  void PostMessage(const Message& message) override;
  bool EndRequested(TPoint start) override;
  void SetTimer(std::uint32_t milliseconds) override;
  void KillTimer() override;
  TPoint CursorPos() override;
  TScreenSize ScreenSize() override;
  std::vector<TMonitor> Monitors() override;
  int DisplayDepth() override;
  int RefreshRate() override;
  void FillRect(int left, int top, int width, int height, std::uint32_t colorref) override;
  bool DrawBitmap(const std::uint8_t* header, const std::uint8_t* bits, int left, int top,
                  const TRect& clip) override;
  void EndPaint() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HDC PaintDc();

  HINSTANCE instance_;
  HWND parent_;  // the preview's parent, or none
  HBRUSH background_ = nullptr;
  ATOM class_ = 0;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;             // the window's device context while a paint is under way
  std::deque<Message> pending_;  // messages the window procedure took, in arrival order
};

}  // namespace lv::runtime
