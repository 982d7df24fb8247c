#include "runtime/linux/Screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dib.h"
#include "runtime/Names.h"
#include "runtime/ScreenSaver.h"
#include "runtime/linux/DaemonWindow.h"
#include "runtime/linux/EventWait.h"
#include "runtime/linux/Prefault.h"
#include "runtime/linux/Symbols.h"
#include "runtime/linux/XErrors.h"
#include "runtime/linux/XGrab.h"
#include "runtime/linux/XMonitors.h"

namespace lv::runtime {

namespace {

// How long after the window is shown Xwayland's motion to the pointer's true place may come.
constexpr std::uint32_t kPointerSettleMs = 1000;

// Whether the X server is a Wayland compositor's Xwayland: the session names its compositor
// (older Xwayland has no extension of its own to ask).
bool IsXwayland(void* display) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && *wayland != '\0') return true;
  int opcode = 0, event = 0, error = 0;
  return display != nullptr && X11().XQueryExtension != nullptr &&
         X11().XQueryExtension(static_cast<Display*>(display), "XWAYLAND", &opcode, &event,
                               &error) != 0;
}

// The SDL event type that carries this program's messages: user.code is the MessageKind,
// user.data1 the timer generation for ticks of timer 0 (0 for posted messages).
std::atomic<Uint32> messageEvent{0};
// Bumped whenever timer 0 is set or killed, so a tick of a replaced timer is dropped.
std::atomic<std::uintptr_t> timerGeneration{0};

bool Push(MessageKind kind, std::uintptr_t generation) {
  const Uint32 type = messageEvent.load();
  if (type == 0) return false;
  SDL_Event event{};
  event.type = type;
  event.user.code = static_cast<Sint32>(kind);
  event.user.data1 = reinterpret_cast<void*>(generation);
  if (SDL_PushEvent(&event) != 1) return false;
  WakeEventWait();
  return true;
}

// Runs on SDL's timer thread: it only queues the tick; the work happens on the main thread.
Uint32 OnTimer(Uint32, void* generation) {
  Push(MessageKind::Timer, reinterpret_cast<std::uintptr_t>(generation));
  return 0;
}

// Keys that reach a window as system keys (Alt held, F10) do not end the show; Alt+F4 closes
// the window as the system's default handling would.
bool IsSystemKey(const SDL_KeyboardEvent& key) {
  return (key.keysym.mod & KMOD_ALT) != 0 || key.keysym.sym == SDLK_F10 ||
         key.keysym.sym == SDLK_LALT || key.keysym.sym == SDLK_RALT;
}

// An environment variable set for one step of the start and put back as it was after it, so
// nothing the program starts later sees it.
class TScopedVariable {
 public:
  TScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~TScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  TScopedVariable(const TScopedVariable&) = delete;
  TScopedVariable& operator=(const TScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The part of the desktop that SDL's displays cover together: the whole X screen.
TRect DesktopArea() {
  SDL_Rect all{};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_RectEmpty(&all)) {
      all = bounds;
    } else {
      SDL_UnionRect(&all, &bounds, &all);
    }
  }
  return TRect{all.x, all.y, all.w, all.h};
}

// The X display a window was made on and its X window; null and 0 on any other system.
struct TXWindow {
  void* Display = nullptr;
  unsigned long Window = 0;
};
TXWindow XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

Uint32 MapColorref(const SDL_PixelFormat* format, std::uint32_t colorref) {
  return SDL_MapRGB(format, colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

// The visible part of a bitmap (Dib.h) drawn with its top-left corner at (Left, Top): Area, in
// window coordinates.
struct TBand {
  dib::TDibInfo Info;
  const std::uint8_t* Bits;
  const std::uint8_t* Colours;  // the colour table of an 8-bit bitmap
  int Left, Top;
  TRect Area;

  std::size_t Stride() const {
    return dib::RowStride(static_cast<std::size_t>(Info.Width), Info.BitCount);
  }
  // The first visible pixel of screen row y: bitmap row (Top + Height - 1 - y) from the bottom.
  const std::uint8_t* Row(int y) const {
    const auto fromBottom = static_cast<std::size_t>(Top + Info.Height - 1 - y);
    return Bits + fromBottom * Stride() +
           static_cast<std::size_t>(Area.Left - Left) * (Info.BitCount / 8);
  }
};

// Maps the surface's rows from `top` on, `rows` of them, in one go. The window's surface is
// memory shared with the X server that is otherwise mapped a page at a time as it is first
// written: for a full-screen slide about 2,000 page faults, which cost more than the copy.
void MapRows(SDL_Surface* surface, int top, int rows) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto pitch = static_cast<std::uintptr_t>(surface->pitch);
  const auto pixels = reinterpret_cast<std::uintptr_t>(surface->pixels);
  const std::uintptr_t start = (pixels + static_cast<std::uintptr_t>(top) * pitch) / page * page;
  const std::uintptr_t end = pixels + static_cast<std::uintptr_t>(top + rows) * pitch;
#if defined(MADV_POPULATE_WRITE)
  // Advice only: where the kernel refuses it, the rows are mapped as they are written.
  ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
}

// Copies the band through SDL's blitter, a row at a time (the bitmap is bottom-up).
bool Blit(const TBand& band, SDL_Surface* target) {
  const int endRow = band.Area.Top + band.Area.Height;
  const int visibleWidth = band.Area.Width;
  // The visible rows lie back to back from the lowest screen row up.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(band.Row(endRow - 1)), visibleWidth, band.Area.Height,
      band.Info.BitCount, static_cast<int>(band.Stride()),
      band.Info.BitCount == 24 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_INDEX8);
  if (source == nullptr) return false;
  bool drawn = true;
  if (band.Info.BitCount == 8) {
    const int colours = static_cast<int>(std::min<std::uint32_t>(band.Info.ColorsUsed, 256));
    std::vector<SDL_Color> palette(static_cast<std::size_t>(colours));
    for (int i = 0; i < colours; ++i) {
      const std::uint8_t* quad = band.Colours + dib::kRgbQuadSize * i;
      palette[i] = SDL_Color{quad[2], quad[1], quad[0], 255};
    }
    drawn = colours == 0 ||
            SDL_SetPaletteColors(source->format->palette, palette.data(), 0, colours) == 0;
  }
  for (int row = 0; drawn && row < band.Area.Height; ++row) {
    SDL_Rect from{0, band.Area.Height - 1 - row, visibleWidth, 1};
    SDL_Rect to{band.Area.Left, band.Area.Top + row, visibleWidth, 1};
    drawn = SDL_BlitSurface(source, &from, target, &to) == 0;
  }
  SDL_FreeSurface(source);
  return drawn;
}

}  // namespace

SdlScreen::SdlScreen() {
  QuietXErrors();  // before SDL's video part opens its connections
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL's X11 back end drops a click that comes within 10 ms of the window getting the focus;
  // every button press ends the show, that one too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL would suspend the X server's screen saver and reset its idle time (at the start, every
  // 30 s and at the end), as a game or a player should: a show must leave both alone, so the
  // desktop's blanker and locker (xss-lock, DPMS) come on time while it runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL's X11 back end opens an X input method, and Xlib's built-in one reads the locale's
  // whole Compose table first (thousands of lines in a UTF-8 locale), which was most of the
  // start's time. The show takes no text input: the method gets an empty table instead.
  const TScopedVariable noCompose("XCOMPOSEFILE", "/dev/null");
  started_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
  if (started_ && messageEvent.load() == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type != static_cast<Uint32>(-1)) messageEvent = type;
  }
  started_ = started_ && messageEvent.load() != 0;
}

SdlScreen::~SdlScreen() {
  KillTimer();
  grab_.reset();      // while the window is there
  prefault_.reset();  // before the surface goes with the window
  fill_.reset();      // while the display is open
  if (format_ != nullptr) SDL_FreeFormat(format_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (started_) SDL_Quit();
}

void SdlScreen::PostDestroyFromAnyThread() {
  Push(MessageKind::Destroy, 0);
}

bool SdlScreen::CreateWindow() {
  if (const std::uintptr_t daemonWindow = DaemonWindow(); started_ && daemonWindow != 0) {
    // Under xscreensaver the show draws into the daemon's window; the daemon maps and
    // stacks it, keeps the input and ends the show.
    window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(daemonWindow));
    embedded_ = window_ != nullptr;
    return embedded_ && StartPainting();
  }
  if (!started_) return false;
  area_ = DesktopArea();
  if (area_.Width <= 0 || area_.Height <= 0) return false;
  // A borderless, always-on-top window over the whole desktop covers every monitor. It does
  // not ask the window manager for full-screen state, for which SDL waits about 100 ms where
  // no window manager answers; the window is screen-sized anyway.
  window_ = SDL_CreateWindow(kWindowTitle, area_.Left, area_.Top, area_.Width, area_.Height,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
  if (window_ == nullptr) return false;
  monitors_ = XMonitors(XWindowOf(window_).Display);
  return StartPainting();
}

bool SdlScreen::StartPainting() {
  // SDL paints a window through a surface in the window's pixel format, and it has none for
  // the colour-mapped visuals of an 8-bit screen: there the show ends before it is shown.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return false;
  // The surface's format is the window's visual's, so its pixel values are the server's.
  format_ = SDL_AllocFormat(surface->format->format);
  if (format_ == nullptr) return false;
  const TXWindow x = XWindowOf(window_);
  display_ = x.Display;
  xwayland_ = IsXwayland(display_);
  fill_ = std::make_unique<TXFill>(x.Display, x.Window);
  // Where the server fills, nothing writes to the surface until the first slide is drawn: it
  // is filled with the window's first colour meanwhile. SDL frees the surface only when it is
  // asked for it after a change of size, or with the window: whatever asks for it stops this
  // first.
  if (ServerFills())
    prefault_ = std::make_unique<TPrefault>(surface, MapColorref(format_, kBackgroundColor));
  return true;
}

void SdlScreen::ShowWindow() {
  if (!embedded_) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }
  const TScreenSize size = ScreenSize();
  FillRect(0, 0, size.Width, size.Height, kBackgroundColor);
  EndPaint();
  SDL_ShowCursor(SDL_DISABLE);
  if (xwayland_) settleUntil_ = std::max<std::uint32_t>(SDL_GetTicks() + kPointerSettleMs, 1);
  // The keyboard and the pointer are the show's while it runs, whatever window the window
  // manager focuses, until the desktop's own saver turns on: then the show ends. In the
  // daemon's window the daemon holds them.
  if (const TXWindow x = XWindowOf(window_); !embedded_ && x.Display != nullptr)
    grab_ = std::make_unique<TXGrab>(x.Display, x.Window, &SdlScreen::PostDestroyFromAnyThread);
}

void SdlScreen::HideWindow() {
  grab_.reset();
  // xscreensaver's own window stays; the daemon takes it away.
  if (window_ != nullptr && !embedded_) SDL_HideWindow(window_);
}

bool SdlScreen::NextEvent(SDL_Event& event) {
  if (display_ != nullptr && EventWaitReady()) {
    while (SDL_PollEvent(&event) == 0) WaitForEvents(display_);
    return true;
  }
  // Without a wait of its own, SDL's: where SDL's wake-up for a posted event would go to the
  // daemon, cut into slices.
  while (embedded_) {
    if (SDL_WaitEventTimeout(&event, 10) != 0) return true;
  }
  return SDL_WaitEvent(&event) != 0;
}

bool SdlScreen::GetMessage(Message& message) {
  SDL_Event event;
  while (NextEvent(event)) {
    if (!Translate(&event, message)) continue;
    if (event.type == SDL_WINDOWEVENT && message.Kind == MessageKind::Paint) {
      // An exposure from before the last paint, which drew the whole window: nothing to draw
      // again (the first slide, painted while the window's first exposure waited, is put once).
      if (static_cast<Sint32>(paintedAt_ - event.window.timestamp) > 0) continue;
      // The window keeps what was last painted (an X server paints the exposed part in the
      // window's background itself); the paint then redraws the slide.
      if (!ServerFills()) SDL_UpdateWindowSurface(window_);
    }
    return true;
  }
  return false;
}

bool SdlScreen::EndRequested(TPoint start) {
  SDL_PumpEvents();
  // Every waiting event, however many harmless ones (wheel notches, system keys, small moves)
  // came before the one that ends the show.
  const int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (waiting <= 0) return false;
  peeked_.resize(static_cast<std::size_t>(waiting));
  const int count =
      SDL_PeepEvents(peeked_.data(), waiting, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < count; ++i) {
    Message message;
    if (Translate(&peeked_[static_cast<std::size_t>(i)], message) && EndsShow(message, start))
      return true;
  }
  // None of the waiting input ends the show, and the window procedure does nothing else with
  // input: it goes, so the queue stays short however long the decode. Only this thread pumps
  // the input in, so none came since the look.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  return false;
}

void SdlScreen::WhileDecoding() {
  // The first slide decodes on the window's first colour: a surface filled with it looks the
  // same on the screen, and putting it has the server map its side of the memory before the
  // slide's own put.
  if (prefault_ == nullptr || !prefault_->Done()) return;
  prefault_.reset();  // its work is done: the put happens once
  SDL_UpdateWindowSurface(window_);
}

bool SdlScreen::Translate(const void* raw, Message& message) {
  const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
  if (event.type == messageEvent.load()) {
    const auto generation = reinterpret_cast<std::uintptr_t>(event.user.data1);
    if (generation != 0 && generation != timerGeneration.load()) return false;
    message = Message{static_cast<MessageKind>(event.user.code)};
    return true;
  }
  const bool input = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
                     event.type == SDL_KEYDOWN;
  if (embedded_ && input) return false;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      message = Message{MessageKind::MouseMove, event.motion.x, event.motion.y};
      SettlePointer(message, event.motion.timestamp);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      message = Message{MessageKind::ButtonDown};
      return event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT ||
             event.button.button == SDL_BUTTON_MIDDLE;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT) != 0) {
        message = Message{MessageKind::Destroy};
        return true;
      }
      message = Message{MessageKind::KeyDown};
      return !IsSystemKey(event.key);
    case SDL_QUIT:
      message = Message{MessageKind::Destroy};
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        message = Message{MessageKind::Destroy};
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        message = Message{MessageKind::Paint};
        return true;
      }
      return false;
    default:
      return false;
  }
}

void SdlScreen::PostMessage(const Message& message) {
  Push(message.Kind, 0);
}

void SdlScreen::SetTimer(std::uint32_t milliseconds) {
  KillTimer();
  timer_ = SDL_AddTimer(milliseconds, OnTimer, reinterpret_cast<void*>(timerGeneration.load()));
}

void SdlScreen::KillTimer() {
  if (timer_ != 0) SDL_RemoveTimer(timer_);
  timer_ = 0;
  ++timerGeneration;
}

void SdlScreen::SettlePointer(Message& motion, std::uint32_t time) {
  if (settleUntil_ != 0 && !pointerShift_) {
    if (SDL_TICKS_PASSED(time, settleUntil_))
      settleUntil_ = 0;
    else if (motion.X != startReading_.X || motion.Y != startReading_.Y)
      pointerShift_ = TPoint{motion.X - startReading_.X, motion.Y - startReading_.Y};
  }
  if (!pointerShift_) return;
  motion.X -= pointerShift_->X;
  motion.Y -= pointerShift_->Y;
}

TPoint SdlScreen::CursorPos() {
  TPoint point;
  SDL_GetGlobalMouseState(&point.X, &point.Y);
  startReading_ = TPoint{point.X - area_.Left, point.Y - area_.Top};
  return startReading_;
}

TScreenSize SdlScreen::ScreenSize() {
  TScreenSize size;
  SDL_GetWindowSize(window_, &size.Width, &size.Height);
  return size;
}

std::vector<TMonitor> SdlScreen::Monitors() {
  // Each monitor in window coordinates, cut to the window; the window is one monitor where
  // the X server reports none (and in the daemon's window, which is one monitor's).
  const TScreenSize window = ScreenSize();
  std::vector<TMonitor> monitors;
  for (const TRect& monitor : monitors_) {
    const SDL_Rect bounds{0, 0, window.Width, window.Height};
    const SDL_Rect rect{monitor.Left - area_.Left, monitor.Top - area_.Top, monitor.Width,
                        monitor.Height};
    SDL_Rect inside{};
    if (SDL_IntersectRect(&bounds, &rect, &inside) == SDL_TRUE)
      monitors.push_back({{inside.x, inside.y, inside.w, inside.h}, {inside.w, inside.h}});
  }
  if (monitors.empty()) monitors.push_back({{0, 0, window.Width, window.Height}, window});
  return monitors;
}

int SdlScreen::RefreshRate() {
  SDL_DisplayMode mode{};
  if (!started_ || SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0)
    return kDefaultRefreshRate;
  return mode.refresh_rate;
}

int SdlScreen::DisplayDepth() {
  SDL_DisplayMode mode{};
  if (!started_ || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 24;
  return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

void SdlScreen::FillRect(int left, int top, int width, int height, std::uint32_t colorref) {
  if (format_ == nullptr) return;
  const Uint32 pixel = MapColorref(format_, colorref);
  if (ServerFills()) {
    fill_->Fill({left, top, width, height}, pixel);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const SDL_Rect rect{left, top, width, height};
  SDL_FillRect(surface, &rect, pixel);
  drawn_.push_back({left, top, width, height});
}

bool SdlScreen::DrawBitmap(const std::uint8_t* header, const std::uint8_t* bits, int left, int top,
                           const TRect& clip) {
  prefault_.reset();
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return false;
  const dib::TDibInfo info = dib::ReadInfoHeader(header);
  if (info.Width <= 0 || info.Height <= 0 || (info.BitCount != 24 && info.BitCount != 8))
    return false;
  // Only the part that lands on the screen, inside the clip, is copied.
  TBand band{info, bits, header + dib::kInfoHeaderSize, left, top, {}};
  band.Area.Left = std::max({0, clip.Left, left});
  band.Area.Top = std::max({0, clip.Top, top});
  band.Area.Width =
      std::min({target->w, clip.Left + clip.Width, left + info.Width}) - band.Area.Left;
  band.Area.Height =
      std::min({target->h, clip.Top + clip.Height, top + info.Height}) - band.Area.Top;
  if (band.Area.Width <= 0 || band.Area.Height <= 0) return true;
  drawn_.push_back(band.Area);
  MapRows(target, band.Area.Top, band.Area.Height);
  return Blit(band, target);
}

void SdlScreen::EndPaint() {
  // The fills first, then the drawn parts, in this order on the one connection.
  if (ServerFills()) fill_->Flush();
  if (!drawn_.empty()) {
    std::vector<SDL_Rect> rects;
    for (const TRect& r : drawn_) rects.push_back({r.Left, r.Top, r.Width, r.Height});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  drawn_.clear();
  paintedAt_ = SDL_GetTicks();
}

}  // namespace lv::runtime
