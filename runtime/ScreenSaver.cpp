#include "runtime/ScreenSaver.h"

#include <exception>

#include "runtime/Dib.h"

namespace lv::runtime {

namespace {

template <typename Buffer>
void Release(Buffer& buffer) {
  Buffer().swap(buffer);
}

// Takes the window off the screen first, whatever the sound output then takes to stop; stops
// the timer and the sound before the buffers the sound may read go away. Running it again
// finds nothing left to release.
void Close(TScreenSaver& saver) {
  saver.Window.HideWindow();
  saver.Window.KillTimer();
  saver.Sound.Stop();
  Release(saver.Show.SoundData);
  Release(saver.Show.ImageHeader);
  Release(saver.Show.ImageBits);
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
      return TimerTick(saver.Show, saver.Window, saver.StartCursorPos);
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
