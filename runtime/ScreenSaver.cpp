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
  saver.Show.ImagePhoto.reset();
  saver.Show.Previous = TSlideImage{};
  saver.Show.PreviousPhoto.reset();
  Release(saver.Shrunk);
  saver.Fading.reset();
  Release(saver.Frame.Header);
  Release(saver.Frame.Bits);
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
      return saver.Fading ? DrawFrame(saver) : PaintSlide(saver);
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

TScreenSize SizeOf(const std::uint8_t* header) {
  const dib::TDibInfo info = dib::ReadInfoHeader(header);
  return {info.Width, info.Height};
}

// The slide image at the given size: the image itself, or a shrunk copy, made once per slide.
// `shrunk` has room for one more copy.
TPlacedImage AtSize(const std::uint8_t* header, const std::uint8_t* bits,
                    std::vector<TSlideImage>& shrunk, TScreenSize size) {
  if (SizeOf(header) == size) return {header, bits, 0, 0, {}};
  auto made = std::find_if(shrunk.begin(), shrunk.end(), [size](const auto& image) {
    return SizeOf(image.Header.data()) == size;
  });
  if (made == shrunk.end()) {
    shrunk.push_back(ShrinkSlide(header, bits, size));
    made = shrunk.end() - 1;
  }
  return {made->Header.data(), made->Bits.data(), 0, 0, {}};
}

}  // namespace

TSlideLayer SlideLayer(TScreenSaver& saver, const std::uint8_t* header, const std::uint8_t* bits,
                       std::vector<TSlideImage>& shrunk, std::uint32_t colour) {
  const std::vector<TMonitor> monitors = saver.Window.Monitors();
  shrunk.reserve(shrunk.size() + monitors.size());  // the images' places stay where they are
  TSlideLayer layer{colour, {}};
  for (const TMonitor& monitor : monitors) {
    const TRect place = SlidePlace(monitor, SizeOf(header), saver.Show.FitToScreen);
    TPlacedImage image = AtSize(header, bits, shrunk, {place.Width, place.Height});
    image.Left = place.Left;
    image.Top = place.Top;
    image.Clip = monitor.Area;
    layer.Images.push_back(image);
  }
  return layer;
}

bool PaintSlide(TScreenSaver& saver) {
  TShowState& show = saver.Show;
  if (show.ImageHeader.size() < dib::kInfoHeaderSize || show.ImageBits.empty()) return true;
  try {
    const TScreenSize window = saver.Window.ScreenSize();
    const TSlideLayer layer = SlideLayer(saver, show.ImageHeader.data(), show.ImageBits.data(),
                                         saver.Shrunk, show.Order[show.OrderPos].Color);
    std::vector<TRect> covered;
    for (const TPlacedImage& image : layer.Images) {
      const TScreenSize size = SizeOf(image.Header);
      covered.push_back(Intersection({image.Left, image.Top, size.Width, size.Height}, image.Clip));
    }
    // The colour goes only where no photo lands, so the new slide replaces the old one in one
    // step, never showing its colour where its photo comes.
    for (const TRect& free : Uncovered({0, 0, window.Width, window.Height}, covered))
      saver.Window.FillRect(free.Left, free.Top, free.Width, free.Height, layer.Colour);
    bool drawn = true;
    for (const TPlacedImage& image : layer.Images) {
      drawn = drawn &&
              saver.Window.DrawBitmap(image.Header, image.Bits, image.Left, image.Top, image.Clip);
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
