// The screen layer on SDL2: a borderless, always-on-top window covering the whole X screen,
// every monitor on it (XMonitors.h), painted in software at 1:1; posted messages, timer ticks and
// the system's repaint requests travel as SDL user events, in order, with the user's input. Started
// by xscreensaver, the show draws into the window the daemon names in XSCREENSAVER_WINDOW instead:
// that window's size is the screen size, and input is left to the daemon. Otherwise the show
// holds the keyboard and the pointer while its window is up (XGrab.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Screen.h"
#include "runtime/linux/Prefault.h"
#include "runtime/linux/XFill.h"
#include "runtime/linux/XGrab.h"

struct SDL_Window;
struct SDL_PixelFormat;
union SDL_Event;

namespace lv::runtime {

class SdlScreen final : public Screen {
 public:
  SdlScreen();  // starts SDL's video and timer parts
  ~SdlScreen() override;
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Posts a close request to the running show; safe from any thread.
  static void PostDestroyFromAnyThread();

  bool CreateWindow() override;
  void ShowWindow() override;
  void HideWindow() override;
  bool GetMessage(Message& message) override;
  void PostMessage(const Message& message) override;
  bool EndRequested(TPoint start) override;
  void WhileDecoding() override;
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
  bool Translate(const void* event, Message& message);
  // A motion as the show sees it: on Xwayland, from where the pointer really was at the start.
  void SettlePointer(Message& motion, std::uint32_t time);
  // Waits for SDL's next event; false when none can be retrieved.
  bool NextEvent(SDL_Event& event);
  // Sets up painting of the new window; false when it cannot be painted.
  bool StartPainting();
  bool ServerFills() const { return fill_ != nullptr && fill_->Ready(); }

  bool started_ = false;
  SDL_Window* window_ = nullptr;
  bool embedded_ = false;    // drawing into xscreensaver's window
  void* display_ = nullptr;  // the window's X display (SDL's connection), if an X window
  TRect area_;               // the window, in screen coordinates
  // Xwayland knows where the pointer is only from its last time over one of its windows; a
  // window shown under it gets, at once, a motion to the pointer's true place, which is no
  // input. Until settleUntil_ (SDL's ticks, 0 once over) the first motion away from the
  // reading of the start gives the shift between the two, taken off every later motion.
  bool xwayland_ = false;
  TPoint startReading_;
  std::uint32_t settleUntil_ = 0;
  std::optional<TPoint> pointerShift_;
  std::vector<TRect> monitors_;  // the monitors, in screen coordinates
  int timer_ = 0;
  // Fills go to the X server where the window is an X window; the rest goes through the
  // window's surface, which is put on the screen only where something was drawn.
  std::unique_ptr<TXFill> fill_;
  std::vector<TRect> drawn_;           // parts of the surface drawn since the last EndPaint
  std::uint32_t paintedAt_ = 0;        // SDL's ticks at the last EndPaint
  SDL_PixelFormat* format_ = nullptr;  // the surface's
  // Fills the surface until the first drawing, or until the filled surface has been put.
  std::unique_ptr<TPrefault> prefault_;
  // The keyboard and the pointer, from the window's showing to its hiding.
  std::unique_ptr<TXGrab> grab_;
  std::vector<SDL_Event> peeked_;  // EndRequested's look at the waiting events
};

}  // namespace lv::runtime
