#include "runtime/Payload.h"

#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "runtime/Jpeg.h"
#include "runtime/MonitorLayout.h"
#include "showfile/ShowHeader.h"
#include "showfile/WavCheck.h"

namespace lv::runtime {

namespace {

bool ReadTables(TShowState& show) {
  const ShowFileReader& file = show.File;
  auto header = show::DecodeHeader(
      [&file](std::uint64_t position, std::size_t count) { return file.Read(position, count); },
      show.PayloadOffset);
  if (!header) return false;
  const std::uint32_t soundSize = header->SoundSize;
  const std::size_t photos = header->PhotoSizes.size();
  std::uint64_t position = show.PayloadOffset + show::HeaderSize(photos, header->Order.size());

  // The sound: a SoundSize beyond the end of the file fails before it is mapped. A sound that
  // is not a WAV both runtimes play whole within its block is dropped: the show runs silent,
  // since the system's player would read past the block's end.
  TMappedBytes sound;
  if (soundSize != 0) {
    auto block = file.Map(position, soundSize);
    if (!block) return false;
    if (show::CheckWav(block->data(), block->size()).Playable()) sound = std::move(*block);
    position += soundSize;
  }

  // Photo i starts where photo i - 1 ends; positions in a show file are 32-bit values.
  show::TPhotos photoTable(photos);
  for (std::size_t i = 0; i < photos; ++i) {
    if (position > std::numeric_limits<std::uint32_t>::max()) return false;
    photoTable[i].Offset = static_cast<std::uint32_t>(position);
    photoTable[i].Size = header->PhotoSizes[i];
    position += photoTable[i].Size;
  }

  show.FitToScreen = (header->Reserved & show::kReservedFitToScreen) != 0;
  show.Photos = std::move(photoTable);
  show.Order = std::move(header->Order);
  show.SoundData = std::move(sound);
  show.OrderPos = 0;
  show.Started = false;
  return true;
}

}  // namespace

bool ReadPayload(TShowState& show, SoundOutput& sound) {
  try {
    if (!ReadTables(show)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!show.SoundData.empty()) sound.PlayLooped(show.SoundData.data(), show.SoundData.size());
  return true;
}

TLoadResult LoadPhoto(TShowState& show, std::uint32_t offset, std::uint32_t size,
                      TScreenSize screen, jpeg::TStopCheck stop) {
  try {
    if (!show.File.Holds(offset, size)) return TLoadResult::Failed;
    // The decoder reads the photo from the show file a bufferful at a time.
    struct TPhoto {
      const ShowFileReader& file;
      std::uint32_t offset;
    } photo{show.File, offset};
    const jpeg::TByteSource bytes{
        [](void* p, std::uint64_t position, std::uint8_t* into, std::size_t count) {
          const auto* in = static_cast<const TPhoto*>(p);
          return in->file.ReadInto(in->offset + position, into, count);
        },
        &photo, size};
    TSlideImage image;
    const TSlideRequest request{screen, show.DisplayDepth <= 8, show.FitToScreen, stop};
    const TDecodeResult result = DecodeJpeg(bytes, request, image);
    if (result != TDecodeResult::Decoded) {
      return result == TDecodeResult::Interrupted ? TLoadResult::Interrupted : TLoadResult::Failed;
    }
    show.ImageHeader = std::move(image.Header);
    show.ImageBits = std::move(image.Bits);
  } catch (const std::bad_alloc&) {
    return TLoadResult::Failed;
  }
  return TLoadResult::Loaded;
}

namespace {

// LoadPhoto on a thread of its own, while this thread, which owns the window, asks the screen
// every kStopCheckInterval whether a message that ends the show is waiting (which stops the
// decode) and lets it do what it can ahead of the paint. Where no thread can be started, the
// decode runs here and asks the screen itself.
TLoadResult LoadBesideTheWindow(TShowState& show, const show::PhotoRecord& photo, TScreenSize size,
                                Screen& screen, TPoint start) {
  // A message that ends the show may be waiting already: then nothing is decoded.
  if (screen.EndRequested(start)) return TLoadResult::Interrupted;
  std::atomic<bool> stop{false};
  const jpeg::TStopCheck asked{
      [](void* p) { return static_cast<const std::atomic<bool>*>(p)->load(); }, &stop};
  std::mutex mutex;
  std::condition_variable finished;
  std::optional<TLoadResult> result;
  std::thread decoder;
  try {
    decoder = std::thread([&] {
      const TLoadResult loaded = LoadPhoto(show, photo.Offset, photo.Size, size, asked);
      const std::lock_guard lock(mutex);
      result = loaded;
      finished.notify_one();
    });
  } catch (const std::system_error&) {
    struct TAsk {
      Screen& screen;
      TPoint start;
    } ask{screen, start};
    const jpeg::TStopCheck here{[](void* p) {
                                  auto* a = static_cast<TAsk*>(p);
                                  return a->screen.EndRequested(a->start);
                                },
                                &ask};
    return LoadPhoto(show, photo.Offset, photo.Size, size, here);
  }
  for (;;) {
    {
      std::unique_lock lock(mutex);
      if (finished.wait_for(lock, jpeg::kStopCheckInterval, [&] { return result.has_value(); }))
        break;
    }
    if (!stop && screen.EndRequested(start)) stop = true;
    screen.WhileDecoding();
  }
  decoder.join();
  return *result;
}

}  // namespace

bool TimerTick(TShowState& show, Screen& screen, TPoint start) {
  if (show.Started && !show.Retry) {
    show.OrderPos =
        show.OrderPos + 1u >= show.Order.size() ? 0 : static_cast<std::uint16_t>(show.OrderPos + 1);
  } else {
    show.Started = true;
  }
  show.Retry = false;
  const show::OrderEntry& entry = show.Order[show.OrderPos];
  if (entry.PhotoIndex >= show.Photos.size()) return false;
  const show::PhotoRecord& photo = show.Photos[entry.PhotoIndex];
  switch (LoadBesideTheWindow(show, photo, DecodeSize(screen.Monitors()), screen, start)) {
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
  screen.PostMessage(Message{MessageKind::Paint});
  screen.SetTimer(entry.Time == 0 ? kShortestTimerMs : entry.Time * 1000u);
  return true;
}

}  // namespace lv::runtime
