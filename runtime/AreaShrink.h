// Shrinking a picture by area averaging: each pixel of the result is the mean of the part of
// the source that it covers, weighted by how much of each source pixel lies in it.
#pragma once

#include <cstdint>
#include <vector>

#include "jpeg/JpegSession.h"

namespace lv::jpeg {

// Takes the source's rows one by one, top to bottom, as a decode delivers them, and writes
// each result row into `to` as soon as no later source row adds to it; the source is never
// held whole. Neither side of the result is larger than the source's; pixels have one byte
// (grey) or three (colour), each a channel.
class TAreaShrink {
 public:
  TAreaShrink(int fromWidth, int fromHeight, const TPicture& to, int toWidth, int toHeight);
  void AddRow(const std::uint8_t* pixels);

 private:
  // The source row narrowed to the result's width into narrowed_.
  template <int Channels>
  void Narrow(const std::uint8_t* pixels);

  struct TTap {
    int Index;     // the source pixel (across) or the result row (down)
    float Weight;  // its share
  };
  // Per result pixel across: where its taps start in across_; per source row down: its taps.
  std::vector<int> acrossStart_;
  std::vector<TTap> across_;
  std::vector<int> downStart_;
  std::vector<TTap> down_;
  TPicture to_;
  int channels_;
  int row_ = 0;                  // the next source row
  int done_ = 0;                 // result rows written so far
  std::vector<float> narrowed_;  // the source row, narrowed to the result's width
  std::vector<float> sums_;      // the result rows still open, from done_ on
};

// The whole of `from` at once, through TAreaShrink.
void ShrinkByArea(const TPicture& from, int fromWidth, int fromHeight, const TPicture& to,
                  int toWidth, int toHeight);

}  // namespace lv::jpeg
