#include "runtime/Sequencer.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "runtime/Dib.h"
#include "runtime/Fade.h"
#include "runtime/ScreenSaver.h"

namespace lv::runtime {

namespace {

// The entry after the current one: the next of its round, else the first of a new round.
std::uint16_t PeekNext(TShowState& show) {
  if (show.Upcoming.empty()) {
    std::optional<std::uint16_t> last;
    if (show.Started) last = show.OrderPos;
    const std::vector<std::uint16_t> round =
        Round(show.Order.size(), show.Shuffle, last, show.Random);
    show.Upcoming.assign(round.begin(), round.end());
  }
  return show.Upcoming.front();
}

// The decode of the current entry's photo, started now unless it was started ahead, waited for
// while this thread, which owns the window, asks the screen every kStopCheckInterval whether a
// message that ends the show is waiting (which stops the decode) and lets it do what it can
// ahead of the paint. Where no thread can be started, the decode runs here and asks the screen
// itself. The photo of the slide on the screen is not decoded again: its image is copied.
TLoadResult AwaitDecode(TShowState& show, std::uint16_t photoIndex, Screen& screen, TPoint start,
                        TSlideImage& image) {
  TSlideDecode& decode = *show.Next;
  // A message that ends the show may be waiting already: then nothing more is decoded.
  if (screen.EndRequested(start)) {
    decode.Stop();
    return TLoadResult::Interrupted;
  }
  if (show.ImagePhoto == photoIndex) {
    image.Header = show.ImageHeader;
    image.Bits = show.ImageBits;
    return TLoadResult::Loaded;
  }
  const show::PhotoRecord photo = show.Photos[photoIndex];
  if (!decode.Holds(show.OrderPos) &&
      !decode.Start(show.File, photo, SlideRequest(show, screen), show.OrderPos)) {
    struct TAsk {
      Screen& screen;
      TPoint start;
    } ask{screen, start};
    const jpeg::TStopCheck here{[](void* p) {
                                  auto* a = static_cast<TAsk*>(p);
                                  return a->screen.EndRequested(a->start);
                                },
                                &ask};
    return DecodePhoto(show.File, photo, SlideRequest(show, screen, here), image);
  }
  while (!decode.Wait(jpeg::kStopCheckInterval)) {
    if (screen.EndRequested(start)) {
      decode.Stop();
      return TLoadResult::Interrupted;
    }
    screen.WhileDecoding();
  }
  return decode.Take(image);
}

// Starts decoding the next entry's photo while the current slide stands, unless it is the photo
// on the screen.
void DecodeNextAhead(TShowState& show, Screen& screen) {
  const std::uint16_t next = PeekNext(show);
  const std::uint16_t photo = show.Order[next].PhotoIndex;
  if (photo < show.Photos.size() && show.ImagePhoto != photo)
    show.Next->Start(show.File, show.Photos[photo], SlideRequest(show, screen), next);
}

std::uint32_t SlideMs(const show::OrderEntry& entry) {
  return entry.Time == 0 ? kShortestTimerMs : entry.Time * 1000u;
}

// The slide is on the screen: its time starts, and the next entry's photo decodes meanwhile.
void SlideShown(TScreenSaver& saver, std::uint32_t slideMs) {
  saver.Window.SetTimer(slideMs);
  DecodeNextAhead(saver.Show, saver.Window);
}

// One frame of the fade under way, mixed for this moment; or, once its time is over, the
// incoming slide itself.
bool FadeTick(TScreenSaver& saver) {
  TScreenSaver::TFading& fading = *saver.Fading;
  TShowState& show = saver.Show;
  Screen& screen = saver.Window;
  const auto now = screen.Now();
  const int weight = FadeWeight(now - fading.Start, fading.Length);
  if (weight >= kFadeWeights) {
    const std::uint32_t slideMs = fading.SlideMs;
    saver.Fading.reset();
    saver.Frame = TSlideImage{};  // the window-sized frame, drawn no more once the fade is over
    if (!PaintSlide(saver)) return false;
    SlideShown(saver, slideMs);
    return true;
  }
  try {
    const TSlideLayer from = SlideLayer(saver, fading.From.Header.data(), fading.From.Bits.data(),
                                        fading.Shrunk, fading.Colour);
    const TSlideLayer to = SlideLayer(saver, show.ImageHeader.data(), show.ImageBits.data(),
                                      saver.Shrunk, show.ImageColour);
    MixFrame(from, to, weight, screen.ScreenSize(), saver.Frame);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!DrawFrame(saver)) return false;
  // The next frame one refresh after this one's moment.
  const int rate = std::clamp(screen.RefreshRate(), 1, 1000);
  const auto next = now + std::chrono::microseconds(1000000 / rate);
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - screen.Now()).count();
  screen.SetTimer(static_cast<std::uint32_t>(std::max<decltype(wait)>(1, wait)));
  return true;
}

}  // namespace

bool DrawFrame(TScreenSaver& saver) {
  const TSlideImage& frame = saver.Frame;
  if (frame.Header.size() < dib::kInfoHeaderSize || frame.Bits.empty()) return true;
  const TScreenSize window = saver.Window.ScreenSize();
  const bool drawn = saver.Window.DrawBitmap(frame.Header.data(), frame.Bits.data(), 0, 0,
                                             {0, 0, window.Width, window.Height});
  saver.Window.EndPaint();
  return drawn;
}

bool TimerTick(TScreenSaver& saver) {
  if (saver.Fading) return FadeTick(saver);
  TShowState& show = saver.Show;
  Screen& screen = saver.Window;
  if (!show.Retry) {
    show.OrderPos = PeekNext(show);
    show.Upcoming.pop_front();
  }
  show.Started = true;
  show.Retry = false;
  const show::OrderEntry& entry = show.Order[show.OrderPos];
  if (entry.PhotoIndex >= show.Photos.size()) return false;
  TSlideImage image;
  switch (AwaitDecode(show, entry.PhotoIndex, screen, saver.StartCursorPos, image)) {
    case TLoadResult::Failed:
      return false;
    case TLoadResult::Interrupted:
      // The timer, not a posted tick: the system hands out waiting input before a timer's
      // tick, so the message that interrupted the decode is handled first.
      show.Retry = true;
      screen.SetTimer(kShortestTimerMs);
      return true;
    case TLoadResult::Loaded:
      break;
  }
  const std::uint32_t slideMs = SlideMs(entry);
  // A 0-second slide, whose timer runs the shortest period, does not fade in.
  const std::chrono::milliseconds fade = FadeLength(entry.Time * 1000u);
  if (show.Fade && !show.ImageBits.empty() && fade.count() > 0) {
    // The slide fades in over the one before, from the next tick on.
    saver.Fading = TScreenSaver::TFading{{std::move(show.ImageHeader), std::move(show.ImageBits)},
                                         std::move(saver.Shrunk),
                                         show.ImageColour,
                                         screen.Now(),
                                         fade,
                                         slideMs};
  }
  show.ImageHeader = std::move(image.Header);
  show.ImageBits = std::move(image.Bits);
  show.ImageColour = entry.Color;
  show.ImagePhoto = entry.PhotoIndex;
  std::vector<TSlideImage>().swap(saver.Shrunk);  // made again for this slide
  if (saver.Fading) return FadeTick(saver);
  if (!PaintSlide(saver)) return false;
  // The slide's time runs from the moment it is on the screen.
  SlideShown(saver, slideMs);
  return true;
}

}  // namespace lv::runtime
