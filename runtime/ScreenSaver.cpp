#include "ScreenSaver.h"

#include <exception>

#include "Dib.h"

namespace lv::runtime {

namespace {

void Release(std::vector<std::uint8_t>& buffer) {
  std::vector<std::uint8_t>().swap(buffer);
}

bool BeyondTolerance(const TPoint& start, int x, int y) {
  return x < start.X - kPointerTolerance || x > start.X + kPointerTolerance ||
         y < start.Y - kPointerTolerance || y > start.Y + kPointerTolerance;
}

// Stops the timer and the sound before the buffers the sound may read go away; running it
// again finds nothing left to release.
void Close(TScreenSaver& saver) {
  saver.Window.KillTimer();
  saver.Sound.Stop();
  Release(saver.Show.SoundData);
  Release(saver.Show.ImageHeader);
  Release(saver.Show.ImageBits);
  saver.Window.PostMessage(Message{MessageKind::Quit});
}

}  // namespace

int CentredStart(int screen, int length) {
  const int difference = screen - length;
  const int half = difference >> 1;  // rounds towards minus infinity
  if (difference % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;  // exactly between half and half + 1
}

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
      return TimerTick(saver.Show, saver.Window);
    case MessageKind::MouseMove: {
      // Positions travel as 16-bit words, as in the system's mouse messages.
      const int x = static_cast<std::uint16_t>(message.X);
      const int y = static_cast<std::uint16_t>(message.Y);
      if (BeyondTolerance(saver.StartCursorPos, x, y))
        saver.Window.PostMessage(Message{MessageKind::Destroy});
      return true;
    }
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

bool PaintSlide(TScreenSaver& saver) {
  const TShowState& show = saver.Show;
  if (show.ImageHeader.size() < dib::kInfoHeaderSize || show.ImageBits.empty()) return true;
  try {
    const TScreenSize screen = saver.Window.ScreenSize();
    saver.Window.FillRect(0, 0, screen.Width, screen.Height, show.Order[show.OrderPos].Color);
    const dib::TDibInfo info = dib::ReadInfoHeader(show.ImageHeader.data());
    const bool drawn = saver.Window.DrawBitmap(show.ImageHeader.data(), show.ImageBits.data(),
                                               CentredStart(screen.Width, info.Width),
                                               CentredStart(screen.Height, info.Height));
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
