// One slide's photo decoded on a thread of its own into an image of its own, while the window's
// thread goes on: the next slide's photo while the current slide stands, or the first slide's
// while the window asks now and then whether the show is to end.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>

#include "runtime/Jpeg.h"
#include "runtime/ShowFileReader.h"
#include "showfile/ShowFile.h"

namespace lv::runtime {

enum class TLoadResult { Loaded, Failed, Interrupted };

// Decodes the photo whose JPEG data are the size bytes at offset of the file into `image`. The
// decoder reads those bytes a bufferful at a time as it goes; they are never held whole. Fails
// when the file ends before offset + size, the decoder rejects the data or memory runs out; is
// interrupted when the request's stop check asks for it. `image` is left empty unless loaded.
TLoadResult DecodePhoto(const ShowFileReader& file, show::PhotoRecord photo,
                        const TSlideRequest& request, TSlideImage& image);

class TSlideDecode {
 public:
  TSlideDecode() = default;
  ~TSlideDecode();  // stops a decode under way and waits for its thread
  TSlideDecode(const TSlideDecode&) = delete;
  TSlideDecode& operator=(const TSlideDecode&) = delete;

  // Starts decoding `photo` for the order entry `entry` (the request's own stop check is
  // replaced by Stop's); a decode held before is stopped and dropped first. The file must
  // stay open until the decode has been taken or stopped. False where no thread can be started.
  bool Start(const ShowFileReader& file, show::PhotoRecord photo, TSlideRequest request,
             std::size_t entry);
  // Whether a decode for the entry is under way or finished and not yet taken.
  bool Holds(std::size_t entry) const { return thread_.joinable() && entry_ == entry; }
  // Waits at most `timeout` for the decode held; true once it has finished.
  bool Wait(std::chrono::milliseconds timeout);
  // The finished decode's result (Wait returned true), its image moved to `image` when loaded,
  // and how long the decode took. Nothing is held afterwards.
  TLoadResult Take(TSlideImage& image, std::chrono::steady_clock::duration& took);
  // Stops a decode under way at its next check and waits for it; nothing is held afterwards.
  void Stop();

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable finished_;
  std::optional<TLoadResult> result_;
  std::chrono::steady_clock::duration took_{};
  TSlideImage image_;
  std::size_t entry_ = 0;
  std::thread thread_;
};

}  // namespace lv::runtime
