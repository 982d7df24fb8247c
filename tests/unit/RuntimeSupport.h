// What the runtime's unit tests share: a fake screen layer and sound that record what the
// window procedure asks of them (the screen also paints into pixels of its own where asked), and
// show files crafted byte by byte.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dib.h"
#include "runtime/ScreenSaver.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ShowFixtures.h"

namespace lv::testing {

using fixtures::Bytes;

struct FakeScreen : runtime::Screen {
  struct Fill {
    int left, top, width, height;
    std::uint32_t colorref;
  };
  struct Draw {
    int left, top, width, height, bitCount;
    runtime::TRect clip;
  };

  bool canCreate = true;
  bool shown = false;
  runtime::TPoint cursor{100, 100};
  runtime::TScreenSize size{1024, 768};
  std::vector<runtime::TMonitor> monitors;  // none: the whole window is one monitor
  // What was painted, row by row, when paintPixels asks for it (sized at the first paint).
  bool paintPixels = false;
  std::vector<fixtures::Rgb> pixels;
  // How often each pixel was painted since the last EndPaint, and, over every paint so far, the
  // most and the fewest times any pixel was painted in one (pixels painted at all only).
  std::vector<int> coats;
  int mostCoats = 0;
  int fewestCoats = std::numeric_limits<int>::max();
  int depth = 24;
  std::deque<runtime::Message> queue;  // posted messages, delivered first
  std::deque<runtime::Message> input;  // the user's input, delivered when nothing is posted
  std::vector<runtime::Message> posted;
  std::optional<std::uint32_t> timer;  // the running timer's period
  std::vector<std::uint32_t> timerPeriods;
  std::vector<int> paintsAtTimer;  // how many paints had ended when each timer was set
  std::vector<Fill> fills;
  std::vector<Draw> draws;
  int paints = 0;
  int hides = 0;
  int endAnswers = 0;
  int endChecks = 0;
  std::chrono::steady_clock::time_point clock;  // what Now answers
  int refreshRate = 50;

  bool CreateWindow() override { return canCreate; }
  void ShowWindow() override { shown = true; }
  void HideWindow() override { ++hides; }
  bool GetMessage(runtime::Message& message) override {
    std::deque<runtime::Message>& from = queue.empty() ? input : queue;
    if (from.empty()) return false;
    message = from.front();
    from.pop_front();
    return true;
  }
  void PostMessage(const runtime::Message& message) override {
    posted.push_back(message);
    queue.push_back(message);
  }
  // Posted messages that end the show wait in the queue; the user's input counts as coming
  // later. The next `endAnswers` checks answer yes regardless.
  bool EndRequested(runtime::TPoint start) override {
    ++endChecks;
    if (endAnswers > 0) {
      --endAnswers;
      return true;
    }
    return std::any_of(queue.begin(), queue.end(), [start](const runtime::Message& message) {
      return runtime::EndsShow(message, start);
    });
  }
  void SetTimer(std::uint32_t milliseconds) override {
    timer = milliseconds;
    timerPeriods.push_back(milliseconds);
    paintsAtTimer.push_back(paints);
  }
  void KillTimer() override { timer.reset(); }
  std::chrono::steady_clock::time_point Now() override { return clock; }
  int RefreshRate() override { return refreshRate; }
  // Queues the tick of the running timer.
  void ElapseTimer() {
    if (timer) queue.push_back(runtime::Message{runtime::MessageKind::Timer});
  }
  runtime::TPoint CursorPos() override { return cursor; }
  runtime::TScreenSize ScreenSize() override { return size; }
  int DisplayDepth() override { return depth; }
  std::vector<runtime::TMonitor> Monitors() override {
    if (!monitors.empty()) return monitors;
    return {runtime::TMonitor{{0, 0, size.Width, size.Height}, size}};
  }
  fixtures::Rgb Pixel(int x, int y) const {
    return pixels.at(static_cast<std::size_t>(y) * size.Width + x);
  }
  void FillRect(int left, int top, int width, int height, std::uint32_t colorref) override {
    fills.push_back(Fill{left, top, width, height, colorref});
    const fixtures::Rgb colour{static_cast<std::uint8_t>(colorref),
                               static_cast<std::uint8_t>(colorref >> 8),
                               static_cast<std::uint8_t>(colorref >> 16)};
    Paint({left, top, width, height}, [colour](int, int) { return colour; });
  }
  bool DrawBitmap(const std::uint8_t* header, const std::uint8_t* bits, int left, int top,
                  const runtime::TRect& clip) override {
    const auto info = runtime::dib::ReadInfoHeader(header);
    draws.push_back(Draw{left, top, info.Width, info.Height, info.BitCount, clip});
    const std::size_t stride =
        runtime::dib::RowStride(static_cast<std::size_t>(info.Width), info.BitCount);
    const int x0 = std::max(left, clip.Left), y0 = std::max(top, clip.Top);
    const int x1 = std::min(left + info.Width, clip.Left + clip.Width);
    const int y1 = std::min(top + info.Height, clip.Top + clip.Height);
    Paint({x0, y0, x1 - x0, y1 - y0}, [&](int x, int y) {
      const std::uint8_t* at =
          bits + static_cast<std::size_t>(info.Height - 1 - (y - top)) * stride;
      if (info.BitCount == 8)
        at = header + runtime::dib::kInfoHeaderSize + 4 * at[x - left];
      else
        at += 3 * (x - left);
      return fixtures::Rgb{at[2], at[1], at[0]};
    });
    return true;
  }
  // Sets the pixels of the rectangle that lie in the window.
  template <typename Colour>
  void Paint(runtime::TRect area, Colour colour) {
    if (!paintPixels) return;
    pixels.resize(static_cast<std::size_t>(size.Width) * size.Height);
    coats.resize(pixels.size());
    for (int y = std::max(0, area.Top); y < std::min(size.Height, area.Top + area.Height); ++y)
      for (int x = std::max(0, area.Left); x < std::min(size.Width, area.Left + area.Width); ++x) {
        pixels[static_cast<std::size_t>(y) * size.Width + x] = colour(x, y);
        ++coats[static_cast<std::size_t>(y) * size.Width + x];
      }
  }
  void EndPaint() override {
    ++paints;
    if (coats.empty()) return;
    const auto [fewest, most] = std::minmax_element(coats.begin(), coats.end());
    mostCoats = std::max(mostCoats, *most);
    fewestCoats = std::min(fewestCoats, *fewest);
    std::fill(coats.begin(), coats.end(), 0);
  }

  int Count(runtime::MessageKind kind) const {
    int n = 0;
    for (const auto& message : posted) n += message.Kind == kind;
    return n;
  }
};

struct FakeSound : runtime::SoundOutput {
  Bytes playing;  // a copy of the image while it plays
  int plays = 0;
  int stops = 0;
  std::function<void()> onStop;  // runs at every stop, before it
  void PlayLooped(const std::uint8_t* wav, std::size_t size) override {
    playing.assign(wav, wav + size);
    ++plays;
  }
  void Stop() override {
    if (onStop) onStop();
    playing.clear();
    ++stops;
  }
};

// A show file in a temporary folder: a stand-in head of headSize bytes, then the payload.
// A photo of a few kilobytes whose decode takes long, as long as the runtime lets a photo's
// decode take: width x height grey pixels in as many scans as a component may be in, each a
// pass over every block's 63 coefficients. 16000 x 8000 takes about two seconds of a core (and
// 256 MB of coefficients).
inline Bytes SlowPhoto(int width = 16000, int height = 8000) {
  return fixtures::ProgressiveBomb(width, height, jpeg::TBounds{}.MaxComponentScans,
                                   {.grey = true, .refine = true});
}

struct CraftedShow {
  fixtures::TempDir dir;
  std::string path = (dir / "Show.scr").string();
  std::uint32_t payloadOffset = 0;

  CraftedShow(const Bytes& payload, std::uint32_t headSize = 300) : payloadOffset(headSize) {
    Bytes file(headSize, 0x7F);
    file.insert(file.end(), payload.begin(), payload.end());
    fixtures::WriteFile(path, file);
  }
  runtime::TShowState State() const {
    runtime::TShowState show;
    show.File = runtime::ShowFileReader(path);
    show.PayloadOffset = payloadOffset;
    return show;
  }
};

// Delivers posted messages, then the fake input, until the quit message or a failure.
// Returns false when the window procedure asked the program to end at once.
inline bool Pump(runtime::TScreenSaver& saver, FakeScreen& screen) {
  runtime::Message message;
  while (screen.GetMessage(message) && message.Kind != runtime::MessageKind::Quit) {
    if (!runtime::ScreenSaverWndProc(saver, message)) return false;
  }
  return true;
}

}  // namespace lv::testing
