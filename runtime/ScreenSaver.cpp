#include "runtime/ScreenSaver.h"

#include <algorithm>
#include <exception>

#include "runtime/Dib.h"
#include "runtime/MonitorLayout.h"
#include "runtime/Sequencer.h"
#include "runtime/SlideShrink.h"

namespace lv::runtime {

namespace {

template <typename Buffer>
void Release(Buffer& buffer) {
  Buffer().swap(buffer);
}

// Takes the window off the screen first, whatever the sound output then takes to stop; stops
// the timer, a decode under way and the sound before the buffers they may use go away. Running
// it again finds nothing left to release.
void Close(TScreenSaver& saver) {
  saver.Window.HideWindow();
  saver.Window.KillTimer();
  saver.Show.Next->Stop();
  saver.Sound.Stop();
  Release(saver.Show.SoundData);
  Release(saver.Show.ImageHeader);
  Release(saver.Show.ImageBits);
  Release(saver.Shrunk);
  saver.Window.PostMessage(Message{MessageKind::Quit});
}

}  // namespace

bool ScreenSaverWndProc(TScreenSaver& saver, const Message& message) {
  switch (message.Kind) {
    case MessageKind::Create:
      if (!ReadPayload(saver.Show, saver.Sound)) return false;
      saver.StartCursorPos = saver.Window.CursorPos();
      saver.Window.PostMessage(Message{MessageKind::Timer});
      return true;
    case MessageKind::Paint:
      return PaintSlide(saver);
    case MessageKind::Timer:
      return TimerTick(saver);
    case MessageKind::MouseMove:
      if (EndsShow(message, saver.StartCursorPos))
        saver.Window.PostMessage(Message{MessageKind::Destroy});
      return true;
    case MessageKind::KeyDown:
    case MessageKind::ButtonDown:
      saver.Window.PostMessage(Message{MessageKind::Destroy});
      return true;
    case MessageKind::Destroy:
      Close(saver);
      return true;
    case MessageKind::Quit:
      return true;
  }
  return true;
}

namespace {

struct TImageView {
  const std::uint8_t* Header;
  const std::uint8_t* Bits;
};

TScreenSize SizeOf(const std::uint8_t* header) {
  const dib::TDibInfo info = dib::ReadInfoHeader(header);
  return {info.Width, info.Height};
}

// The slide image at the given size: the image itself, or a shrunk copy, made once per slide.
TImageView AtSize(TScreenSaver& saver, TScreenSize size) {
  const TShowState& show = saver.Show;
  if (SizeOf(show.ImageHeader.data()) == size)
    return {show.ImageHeader.data(), show.ImageBits.data()};
  auto made = std::find_if(saver.Shrunk.begin(), saver.Shrunk.end(), [size](const auto& image) {
    return SizeOf(image.Header.data()) == size;
  });
  if (made == saver.Shrunk.end()) {
    saver.Shrunk.push_back(ShrinkSlide(show.ImageHeader.data(), show.ImageBits.data(), size));
    made = saver.Shrunk.end() - 1;
  }
  return {made->Header.data(), made->Bits.data()};
}

}  // namespace

bool PaintSlide(TScreenSaver& saver) {
  const TShowState& show = saver.Show;
  if (show.ImageHeader.size() < dib::kInfoHeaderSize || show.ImageBits.empty()) return true;
  try {
    const TScreenSize window = saver.Window.ScreenSize();
    const TScreenSize image = SizeOf(show.ImageHeader.data());
    const std::vector<TMonitor> monitors = saver.Window.Monitors();
    std::vector<TRect> places, covered;
    for (const TMonitor& monitor : monitors) {
      places.push_back(SlidePlace(monitor, image, show.FitToScreen));
      covered.push_back(Intersection(places.back(), monitor.Area));
    }
    // The colour goes only where no photo lands, so the new slide replaces the old one in one
    // step, never showing its colour where its photo comes.
    const std::uint32_t colour = show.Order[show.OrderPos].Color;
    for (const TRect& free : Uncovered({0, 0, window.Width, window.Height}, covered))
      saver.Window.FillRect(free.Left, free.Top, free.Width, free.Height, colour);
    bool drawn = true;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      const TRect& place = places[i];
      const TImageView view = AtSize(saver, {place.Width, place.Height});
      drawn = drawn && saver.Window.DrawBitmap(view.Header, view.Bits, place.Left, place.Top,
                                               monitors[i].Area);
    }
    saver.Window.EndPaint();
    return drawn;
  } catch (const std::exception&) {
    return false;  // painting failed
  }
}

int RunScreenSaver(TScreenSaver& saver) {
  saver.Show.DisplayDepth = saver.Window.DisplayDepth();
  if (!saver.Window.CreateWindow()) return 0;
  if (!ScreenSaverWndProc(saver, Message{MessageKind::Create})) return 0;
  saver.Window.ShowWindow();
  Message message;
  while (saver.Window.GetMessage(message) && message.Kind != MessageKind::Quit) {
    if (!ScreenSaverWndProc(saver, message)) break;
  }
  return 0;
}

}  // namespace lv::runtime
