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

using Clock = std::chrono::steady_clock;

// The decode of the current entry's photo, started now unless it was started ahead, waited for
// while this thread, which owns the window, asks the screen every kStopCheckInterval whether a
// message that ends the show is waiting (which stops the decode) and lets it do what it can
// ahead of the paint. Where no thread can be started, the decode runs here and asks the screen
// itself. `took` is how long the decode took. The photo of the slide on the screen is not
// decoded again: its image is copied; nor is the one of the slide before, where it was kept.
TLoadResult AwaitDecode(TShowState& show, std::uint16_t photoIndex, Screen& screen, TPoint start,
                        TSlideImage& image, Clock::duration& took) {
  TSlideDecode& decode = *show.Next;
  took = {};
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
  if (show.PreviousPhoto == photoIndex) {
    image = std::exchange(show.Previous, TSlideImage{});
    show.PreviousPhoto.reset();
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
    const auto begun = Clock::now();
    const TLoadResult result =
        DecodePhoto(show.File, photo, SlideRequest(show, screen, here), image);
    took = Clock::now() - begun;
    return result;
  }
  while (!decode.Wait(jpeg::kStopCheckInterval)) {
    if (screen.EndRequested(start)) {
      decode.Stop();
      return TLoadResult::Interrupted;
    }
    screen.WhileDecoding();
  }
  return decode.Take(image, took);
}

// Starts decoding the next entry's photo while the current slide stands, unless it is the photo
// on the screen or the kept one of the slide before.
void DecodeNextAhead(TShowState& show, Screen& screen) {
  const std::uint16_t next = PeekNext(show);
  const std::uint16_t photo = show.Order[next].PhotoIndex;
  if (photo < show.Photos.size() && show.ImagePhoto != photo && show.PreviousPhoto != photo)
    show.Next->Start(show.File, show.Photos[photo], SlideRequest(show, screen), next);
}

// How many times as long as its photo took to decode a 0-second slide stands at least.
constexpr int kZeroSecondStandPerDecode = 4;

// How long a slide stands. A 0-second slide stands one frame of the display, and at least
// kZeroSecondStandPerDecode times as long as its photo took to decode (`took`): the next
// photo decodes while it stands, so slides of 0 seconds change as fast as the screen shows
// them, and decoding their photos keeps a core busy about a quarter of the time at most,
// whatever their photos. A cycle of 0-second slides of one or two photos decodes each once (the
// slide on the screen and the one before it are kept): it costs a frame's paint, no decoding.
std::uint32_t SlideMs(const show::OrderEntry& entry, Screen& screen, Clock::duration took) {
  if (entry.Time != 0) return entry.Time * 1000u;
  const int rate = std::clamp(screen.RefreshRate(), 1, 1000);
  const auto decoded = std::chrono::ceil<std::chrono::milliseconds>(took).count();
  return static_cast<std::uint32_t>(std::clamp<decltype(decoded)>(
      decoded * kZeroSecondStandPerDecode, (999 + rate) / rate, 65535000));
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
  Clock::duration took{};
  switch (AwaitDecode(show, entry.PhotoIndex, screen, saver.StartCursorPos, image, took)) {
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
  const std::uint32_t slideMs = SlideMs(entry, screen, took);
  // A 0-second slide, which stands about a frame, does not fade in.
  const std::chrono::milliseconds fade = FadeLength(entry.Time * 1000u);
  if (show.Fade && !show.ImageBits.empty() && fade.count() > 0) {
    // The slide fades in over the one before, from the next tick on.
    saver.Fading = TScreenSaver::TFading{{std::move(show.ImageHeader), std::move(show.ImageBits)},
                                         std::move(saver.Shrunk),
                                         show.ImageColour,
                                         screen.Now(),
                                         fade,
                                         slideMs};
  } else if (entry.Time == 0 && show.ImagePhoto && show.ImagePhoto != entry.PhotoIndex) {
    // A 0-second slide: the show may come straight back to the slide before it.
    show.Previous = {std::move(show.ImageHeader), std::move(show.ImageBits)};
    show.PreviousPhoto = show.ImagePhoto;
  }
  if (entry.Time != 0) {
    show.Previous = TSlideImage{};
    show.PreviousPhoto.reset();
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
