// The data side of the runtime: reading the payload of the running show file, loading one
// photo into the slide image, and the slide sequencer that the window's timer drives.
#pragma once

#include <cstdint>
#include <vector>

#include "jpeg/JpegSession.h"
#include "runtime/LargeBuffer.h"
#include "runtime/Screen.h"
#include "runtime/ShowFileReader.h"
#include "runtime/SoundOutput.h"
#include "showfile/ShowFile.h"

namespace lv::runtime {

// The shortest timer period: a slide time of 0 seconds waits this long.
inline constexpr std::uint32_t kShortestTimerMs = 10;

// One instance per running show.
struct TShowState {
  // Where the show is read from: the running file, opened once at start and kept open for
  // the whole show, and the payload offset built into it.
  ShowFileReader File;
  std::uint32_t PayloadOffset = 0;
  // Bits per pixel of the display, taken once when the program starts.
  int DisplayDepth = 24;

  // The show asks photos larger than the screen to be shrunk to fit it (Reserved's bit 0).
  bool FitToScreen = false;

  show::TPhotos Photos;                   // TPhotos: Offset and Size of every photo
  show::TOrder Order;                     // TOrder: one entry per slide, as stored
  TMappedBytes SoundData;                 // the WAV image, mapped from the show file; empty
                                          // without a playable sound
  std::uint16_t OrderPos = 0;             // the current order entry
  bool Started = false;                   // set by the first tick
  bool Retry = false;                     // the last tick's decode was interrupted
  std::vector<std::uint8_t> ImageHeader;  // the slide image (Dib.h); empty until the first
  TLargeBuffer ImageBits;                 // photo has been loaded
};

enum class TLoadResult { Loaded, Failed, Interrupted };

// Reads the header of the payload, maps its sound from the show file and starts the sound
// looping: the sound is neither read nor copied before the show starts, and is held once,
// however large. Fails when the show file is not open, ends before a field or block it
// declares, or memory runs out; sizes are checked against the file before anything is
// allocated or mapped for them. A sound that is not a WAV image both runtimes can play
// (show::CheckWav) is not kept and not played.
bool ReadPayload(TShowState& show, SoundOutput& sound);

// Decodes the photo whose JPEG data are the size bytes at offset of the show file for a screen
// of the given size and makes it the slide image. The decoder reads those bytes from the show
// file a bufferful at a time as it goes; they are never held whole. Fails when the file ends before
// offset + size, the decoder rejects the data or memory runs out; is interrupted when `stop`
// asks for it. The previous slide image then stays.
TLoadResult LoadPhoto(TShowState& show, std::uint32_t offset, std::uint32_t size,
                      TScreenSize screen, jpeg::TStopCheck stop = {});

// One tick of the show: the first tick shows entry 0, each later one the next entry, after
// the last entry entry 0 again. Loads the entry's photo, posts a paint and sets timer 0 to the
// entry's time. The photo decodes on a thread of its own while this thread keeps asking the
// screen for end requests (and lets it work ahead, Screen::WhileDecoding): a waiting message
// that ends the show (for a pointer that was at start) interrupts the decode: the timer then runs
// for the shortest period and its tick tries the same entry again, after the waiting message has
// ended the show. False when the photo cannot be loaded or the entry names no photo.
bool TimerTick(TShowState& show, Screen& screen, TPoint start);

}  // namespace lv::runtime
