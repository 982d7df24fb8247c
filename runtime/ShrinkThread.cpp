#include "runtime/ShrinkThread.h"

#include <cstring>
#include <system_error>

namespace lv::runtime {

namespace {

// Rows per band, and bands: enough that neither side waits for the other on a photo's
// uneven rows, a few hundred kilobytes for the widest decodes.
constexpr std::size_t kBandRows = 32;
constexpr std::size_t kBands = 3;

}  // namespace

TShrinkThread::TShrinkThread(TAreaShrink& shrink, std::size_t rowBytes)
    : shrink_(shrink), rowBytes_(rowBytes), bands_(kBands) {
  for (TBand& band : bands_) {
    band.Rows.resize(rowBytes_ * kBandRows);
    free_.push_back(&band);
  }
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread: AddRow shrinks each row itself.
  }
}

TShrinkThread::~TShrinkThread() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    ready_.clear();  // rows not yet shrunk are dropped
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TShrinkThread::AddRow(const std::uint8_t* pixels) {
  if (!thread_.joinable()) {
    shrink_.AddRow(pixels);
    return;
  }
  if (filling_ == nullptr) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty(); });
    filling_ = free_.front();
    free_.pop_front();
  }
  std::memcpy(filling_->Rows.data() + filling_->Count * rowBytes_, pixels, rowBytes_);
  if (++filling_->Count == kBandRows) HandOver();
}

void TShrinkThread::HandOver() {
  {
    const std::lock_guard lock(mutex_);
    ready_.push_back(filling_);
  }
  filling_ = nullptr;
  changed_.notify_all();
}

void TShrinkThread::Finish() {
  if (!thread_.joinable()) return;
  if (filling_ != nullptr) HandOver();
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void TShrinkThread::Work() {
  for (;;) {
    TBand* band = nullptr;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !ready_.empty() || ending_; });
      if (ready_.empty()) return;
      band = ready_.front();
      ready_.pop_front();
    }
    for (std::size_t row = 0; row < band->Count; ++row)
      shrink_.AddRow(band->Rows.data() + row * rowBytes_);
    band->Count = 0;
    {
      const std::lock_guard lock(mutex_);
      free_.push_back(band);
    }
    changed_.notify_all();
  }
}

}  // namespace lv::runtime
