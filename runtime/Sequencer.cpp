#include "runtime/Sequencer.h"

#include <optional>
#include <utility>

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
// itself.
TLoadResult AwaitDecode(TShowState& show, show::PhotoRecord photo, Screen& screen, TPoint start,
                        TSlideImage& image) {
  TSlideDecode& decode = *show.Next;
  // A message that ends the show may be waiting already: then nothing more is decoded.
  if (screen.EndRequested(start)) {
    decode.Stop();
    return TLoadResult::Interrupted;
  }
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

// Starts decoding the next entry's photo while the current slide stands.
void DecodeNextAhead(TShowState& show, Screen& screen) {
  const std::uint16_t next = PeekNext(show);
  const std::uint16_t photo = show.Order[next].PhotoIndex;
  if (photo < show.Photos.size())
    show.Next->Start(show.File, show.Photos[photo], SlideRequest(show, screen), next);
}

}  // namespace

bool TimerTick(TScreenSaver& saver) {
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
  switch (AwaitDecode(show, show.Photos[entry.PhotoIndex], screen, saver.StartCursorPos, image)) {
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
  show.ImageHeader = std::move(image.Header);
  show.ImageBits = std::move(image.Bits);
  std::vector<TSlideImage>().swap(saver.Shrunk);  // made again for this slide
  if (!PaintSlide(saver)) return false;
  // The slide's time runs from the moment it is on the screen.
  screen.SetTimer(entry.Time == 0 ? kShortestTimerMs : entry.Time * 1000u);
  DecodeNextAhead(show, screen);
  return true;
}

}  // namespace lv::runtime
