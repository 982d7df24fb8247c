#include "runtime/Payload.h"

#include <limits>
#include <new>
#include <utility>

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
  show.Fade = (header->Reserved & show::kReservedFade) != 0;
  show.Shuffle = (header->Reserved & show::kReservedShuffle) != 0;
  show.Photos = std::move(photoTable);
  show.Order = std::move(header->Order);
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
  if (!show.SoundData.empty()) sound.PlayLooped(show.SoundData.data(), show.SoundData.size());
  return true;
}

TLoadResult LoadPhoto(TShowState& show, std::uint32_t offset, std::uint32_t size,
                      TScreenSize screen, jpeg::TStopCheck stop) {
  TSlideImage image;
  const TSlideRequest request{screen, show.DisplayDepth <= 8, show.FitToScreen, stop};
  const TLoadResult result = DecodePhoto(show.File, {offset, size}, request, image);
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
