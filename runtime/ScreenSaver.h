// The runtime's one window: its procedure, its painting and its message loop, written
// against the screen layer (Screen.h).
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "runtime/Fade.h"
#include "runtime/Jpeg.h"
#include "runtime/Payload.h"
#include "runtime/Screen.h"
#include "runtime/SoundOutput.h"

namespace lv::runtime {

// The background the window shows before the first slide: RGB(16, 39, 154) as a COLORREF.
inline constexpr std::uint32_t kBackgroundColor = 0x009A2710;

struct TScreenSaver {
  Screen& Window;
  SoundOutput& Sound;
  TShowState Show;
  TPoint StartCursorPos;  // where the pointer was when the window was created
  // The slide image shrunk for monitors that show it smaller, made when first painted.
  std::vector<TSlideImage> Shrunk = {};

  // A fade under way from the slide before to the current one (Sequencer.h).
  struct TFading {
    TSlideImage From;                 // the outgoing slide image,
    std::vector<TSlideImage> Shrunk;  // its shrunk copies
    std::uint32_t Colour = 0;         // and its colour
    std::chrono::steady_clock::time_point Start;
    std::chrono::milliseconds Length{0};
    std::uint32_t SlideMs = 0;  // the incoming slide's time, which starts when the fade ends
  };
  std::optional<TFading> Fading = std::nullopt;
  TSlideImage Frame = {};  // the fade's frame last drawn; empty once the fade is over
};

// Handles one message. False when the program must end at once (the payload or a photo
// cannot be read, painting failed).
bool ScreenSaverWndProc(TScreenSaver& saver, const Message& message);

// Draws the slide image on each monitor where SlidePlace puts it, cut off at the monitor's
// edges, and the current entry's colour everywhere else: no pixel twice, so the screen goes from
// one slide to the next in one step. Draws nothing before the first slide has been loaded.
bool PaintSlide(TScreenSaver& saver);

// What a slide image (Dib.h) in `colour` shows on the window: on each monitor where SlidePlace
// puts it, shrunk where the monitor shows it smaller (the copies kept in `shrunk`).
TSlideLayer SlideLayer(TScreenSaver& saver, const std::uint8_t* header, const std::uint8_t* bits,
                       std::vector<TSlideImage>& shrunk, std::uint32_t colour);

// Creates the window (reading the payload on its creation), shows it, hides the pointer and
// runs the message loop until the quit message or a failure. Returns the quit value, 0.
int RunScreenSaver(TScreenSaver& saver);

}  // namespace lv::runtime
