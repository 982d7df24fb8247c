// A shrink (AreaShrink.h) that runs on a thread of its own beside the decode that feeds it:
// the decode hands over rows a band at a time and goes on decoding while the band is averaged
// down, so a fitted slide costs about its decode alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/AreaShrink.h"

namespace lv::runtime {

class TShrinkThread {
 public:
  // Rows of rowBytes bytes go to `shrink`, in order. Where no thread can be started, each
  // row is shrunk at once on the caller's thread instead.
  TShrinkThread(TAreaShrink& shrink, std::size_t rowBytes);
  // Without Finish (a decode that failed or was stopped), rows not yet shrunk are dropped.
  ~TShrinkThread();
  TShrinkThread(const TShrinkThread&) = delete;
  TShrinkThread& operator=(const TShrinkThread&) = delete;

  void AddRow(const std::uint8_t* pixels);
  // Hands over the last rows and returns once every row has been shrunk.
  void Finish();

 private:
  struct TBand {
    std::vector<std::uint8_t> Rows;
    std::size_t Count = 0;
  };
  void Work();
  void HandOver();  // the band being filled goes to the thread

  TAreaShrink& shrink_;
  std::size_t rowBytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<TBand> bands_;
  std::deque<TBand*> free_;   // bands the decode may fill
  std::deque<TBand*> ready_;  // bands the thread shrinks next, in order
  TBand* filling_ = nullptr;
  bool ending_ = false;  // nothing more comes: the thread ends once ready_ is empty
  std::thread thread_;
};

}  // namespace lv::runtime
