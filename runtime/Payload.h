// The data side of the runtime: reading the payload of the running show file, the show's state
// and loading one photo into the slide image.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "jpeg/JpegSession.h"
#include "runtime/LargeBuffer.h"
#include "runtime/Screen.h"
#include "runtime/ShowFileReader.h"
#include "runtime/SlideDecode.h"
#include "runtime/SlideOrder.h"
#include "runtime/SoundOutput.h"
#include "showfile/ShowFile.h"

namespace lv::runtime {

// The shortest timer period: a tick whose decode was interrupted tries again after it.
inline constexpr std::uint32_t kShortestTimerMs = 10;

// One instance per running show.
struct TShowState {
  // Where the show is read from: the running file, opened once at start and kept open for
  // the whole show, and the payload offset built into it.
  ShowFileReader File;
  std::uint32_t PayloadOffset = 0;
  // Bits per pixel of the display, taken once when the program starts.
  int DisplayDepth = 24;

  // What the show asks for in its Reserved byte: photos larger than the screen shrunk to fit
  // it (bit 0), a fade from each slide to the next (bit 1), the slides in random order (bit 2).
  bool FitToScreen = false;
  bool Fade = false;
  bool Shuffle = false;

  show::TPhotos Photos;                     // TPhotos: Offset and Size of every photo
  show::TOrder Order;                       // TOrder: one entry per slide, as stored
  TMappedBytes SoundData;                   // the WAV image, mapped from the show file; empty
                                            // without a playable sound
  std::uint16_t OrderPos = 0;               // the current order entry
  std::deque<std::uint16_t> Upcoming;       // the entries after it, to the end of their round
  TRandom Random{SystemSeed()};             // draws the rounds of a shuffled show
  bool Started = false;                     // set by the first tick
  bool Retry = false;                       // the last tick's decode was interrupted
  std::vector<std::uint8_t> ImageHeader;    // the slide image (Dib.h); empty until the first
  TLargeBuffer ImageBits;                   // photo has been loaded
  std::uint32_t ImageColour = 0;            // the colour of the entry the image is of
  std::optional<std::uint16_t> ImagePhoto;  // and the photo it is of
  // The image of the slide before, kept while a 0-second slide stands: the show may come
  // straight back to it.
  TSlideImage Previous;
  std::optional<std::uint16_t> PreviousPhoto;
  // The decode of the next entry's photo, started once a slide is on the screen; it reads
  // from File, so it is declared after it and stopped before File closes.
  std::unique_ptr<TSlideDecode> Next = std::make_unique<TSlideDecode>();
};

// Reads the header of the payload, maps its sound from the show file and starts the sound
// looping: the sound is neither read nor copied before the show starts, and is held once,
// however large. Fails when the show file is not open, ends before a field or block it
// declares, or memory runs out; sizes are checked against the file before anything is
// allocated or mapped for them. A sound that is not a WAV image both runtimes can play
// (show::CheckWav) is not kept and not played.
bool ReadPayload(TShowState& show, SoundOutput& sound);

// Decodes the photo whose JPEG data are the size bytes at offset of the show file for a screen
// of the given size (DecodePhoto) and makes it the slide image. The previous slide image stays
// unless it is loaded.
TLoadResult LoadPhoto(TShowState& show, std::uint32_t offset, std::uint32_t size,
                      TScreenSize screen, jpeg::TStopCheck stop = {});

// What a photo of the show is decoded for on the screen: the size that serves every monitor
// (DecodeSize), the display's colours and the show's fit.
TSlideRequest SlideRequest(const TShowState& show, Screen& screen, jpeg::TStopCheck stop = {});

}  // namespace lv::runtime
