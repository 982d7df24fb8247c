/*
 * Fills TShowState from the running file and decodes its photos on request. ReadPayload runs
 * first: it takes over the tables and the sound mapping, then starts the sound. LoadPhoto and
 * SlideRequest rely on the file, display depth and fit setting held in that state.
 */
#include "runtime/Payload.h"

#include <new>
#include <utility>

#include "runtime/MonitorLayout.h"
#include "showfile/PayloadLayout.h"
#include "showfile/WavCheck.h"

namespace lv::runtime {

namespace {

bool ReadTables(TShowState& show) {
  const ShowFileReader& file = show.File;
  auto layout = show::LayOutPayload(
      [&file](std::uint64_t position, std::size_t count) { return file.Read(position, count); },
      show.PayloadOffset, file.Size());
  if (!layout) return false;
  auto& header = layout->Head;

  // The sound: a sound that is not a WAV both runtimes play whole within its block is dropped:
  // the show runs silent, since the system's player would read past the block's end.
  TMappedBytes sound;
  if (header.SoundSize != 0) {
    auto block = file.Map(layout->SoundAt, header.SoundSize);
    if (!block) return false;
    if (show::CheckWav(block->data(), block->size()).Playable()) sound = std::move(*block);
  }

  // The steps that return false lie above, so such a failure leaves the show's fields as they
  // were.
  show.FitToScreen = (header.Reserved & show::kReservedFitToScreen) != 0;
  show.Fade = (header.Reserved & show::kReservedFade) != 0;
  show.Shuffle = (header.Reserved & show::kReservedShuffle) != 0;
  show.Photos = std::move(layout->Photos);
  show.Order = std::move(header.Order);
  show.SoundData = std::move(sound);
  show.OrderPos = 0;
  show.Upcoming.clear();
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
  // The player gets a pointer into the mapping, so this waits until show owns it, and playback
  // must stop before SoundData goes away.
  if (!show.SoundData.empty()) sound.PlayLooped(show.SoundData.data(), show.SoundData.size());
  return true;
}

TLoadResult LoadPhoto(TShowState& show, std::uint32_t offset, std::uint32_t size,
                      TScreenSize screen, jpeg::TStopCheck stop) {
  TSlideImage image;
  const TSlideRequest request{screen, show.DisplayDepth <= 8, show.FitToScreen, stop};
  const TLoadResult result = DecodePhoto(show.File, {offset, size}, request, image);
  // Header and bits are replaced together because the header describes the bits' size and format.
  // ImageColour and ImagePhoto are not updated here.
  if (result == TLoadResult::Loaded) {
    show.ImageHeader = std::move(image.Header);
    show.ImageBits = std::move(image.Bits);
  }
  return result;
}

TSlideRequest SlideRequest(const TShowState& show, Screen& screen, jpeg::TStopCheck stop) {
  return {DecodeSize(screen.Monitors()), show.DisplayDepth <= 8, show.FitToScreen, stop};
}

}  // namespace lv::runtime
