/*
 * Decodes a photo straight from the show file, either on the caller's thread or on one that
 * TSlideDecode owns. Start launches the thread, Wait polls for its result, and Take or Stop joins
 * it. The thread publishes image, time and result together under the mutex, while the atomic stop
 * flag reaches a running decode without it.
 */
#include "runtime/SlideDecode.h"

#include <new>
#include <system_error>
#include <utility>

namespace lv::runtime {

TLoadResult DecodePhoto(const ShowFileReader& file, show::PhotoRecord photo,
                        const TSlideRequest& request, TSlideImage& image) {
  try {
    if (!file.Holds(photo.Offset, photo.Size)) return TLoadResult::Failed;
    // The decoder reads the photo from the show file a bufferful at a time.
    struct TPhoto {
      const ShowFileReader& file;
      std::uint32_t offset;
    } source{file, photo.Offset};
    // Positions count from the photo's first byte: with the photo at offset 1000, position 200
    // reads the file at 1200. `source` lives on this stack frame, which outlasts the DecodeJpeg
    // call.
    const jpeg::TByteSource bytes{
        [](void* p, std::uint64_t position, std::uint8_t* into, std::size_t count) {
          const auto* in = static_cast<const TPhoto*>(p);
          return in->file.ReadInto(in->offset + position, into, count);
        },
        &source, photo.Size};
    switch (DecodeJpeg(bytes, request, image)) {
      case TDecodeResult::Decoded:
        return TLoadResult::Loaded;
      case TDecodeResult::Interrupted:
        return TLoadResult::Interrupted;
      case TDecodeResult::Failed:
        break;
    }
  } catch (const std::bad_alloc&) {
    // Memory may run out with the image partly filled, so it is emptied before the failure is
    // reported.
    image = TSlideImage{};
  }
  return TLoadResult::Failed;
}

TSlideDecode::~TSlideDecode() {
  Stop();
}

bool TSlideDecode::Start(const ShowFileReader& file, show::PhotoRecord photo, TSlideRequest request,
                         std::size_t entry) {
  // Once Stop has joined the old thread, the fields below can be reset without the lock.
  Stop();
  stop_ = false;
  result_.reset();
  entry_ = entry;
  request.Stop = {[](void* p) { return static_cast<const std::atomic<bool>*>(p)->load(); }, &stop_};
  try {
    // The file is captured by reference and must outlive the thread; photo and request are copied.
    thread_ = std::thread([this, &file, photo, request] {
      TSlideImage image;
      const auto start = std::chrono::steady_clock::now();
      const TLoadResult result = DecodePhoto(file, photo, request, image);
      const auto took = std::chrono::steady_clock::now() - start;
      // Locked only after decoding, so a Wait meanwhile can time out instead of blocking for the
      // whole decode.
      const std::lock_guard lock(mutex_);
      image_ = std::move(image);
      took_ = took;
      result_ = result;
      finished_.notify_one();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool TSlideDecode::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, timeout, [this] { return result_.has_value(); });
}

TLoadResult TSlideDecode::Take(TSlideImage& image, std::chrono::steady_clock::duration& took) {
  // Joining first makes the unlocked reads below safe from the thread's writes. It needs a decode
  // that is still held, so a second Take without a new Start is not allowed.
  thread_.join();
  took = took_;
  image = std::move(image_);
  image_ = TSlideImage{};
  return *std::exchange(result_, std::nullopt);
}

void TSlideDecode::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  image_ = TSlideImage{};
  result_.reset();
}

}  // namespace lv::runtime
