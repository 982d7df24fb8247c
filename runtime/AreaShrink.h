// Shrinking a picture by area averaging: each pixel of the result is the mean of the part of
// the source that it covers, weighted by how much of each source pixel lies in it, rounded to
// the nearest value (halves up).
#pragma once

#include <cstdint>
#include <vector>

#include "jpeg/JpegSession.h"

namespace lv::runtime {

// Takes the source's rows one by one, top to bottom, as a decode delivers them, and hands
// each result row to `place` as soon as no later source row adds to it; the source is never
// held whole. Neither side of the result is larger than the source's; pixels have one byte
// (grey) or three (colour), each a channel. In integers throughout: the sums are exact, and
// each result is rounded once.
class TAreaShrink {
 public:
  TAreaShrink(int fromWidth, int fromHeight, int toWidth, int toHeight, int channels,
              jpeg::TSession::TPlaceRow place, void* context);
  void AddRow(const std::uint8_t* pixels);

 private:
  // Averages the first open row across into out_ and hands it on.
  void FinishRow();
  template <int Channels>
  void Narrow(const std::uint32_t* sums);

  // Down: the result row that source row y starts adding to, and its shares of that row and
  // of the next (a source row covers at most two result rows), in 1/toHeight of a row.
  std::vector<int> downFirst_;
  std::vector<std::uint32_t> downShare_;  // two per source row
  // Across: per result pixel, its first source pixel and where its shares start in
  // acrossShare_, in 1/toWidth of a pixel.
  std::vector<int> acrossFirst_;
  std::vector<int> acrossStart_;
  std::vector<std::uint32_t> acrossShare_;
  std::uint64_t whole_;  // the weight of one result pixel: fromWidth x fromHeight
  double inverse_;       // 1 / (2 whole_), for the rounding division
  jpeg::TSession::TPlaceRow place_;
  void* context_;
  int channels_;
  int row_ = 0;   // the next source row
  int done_ = 0;  // result rows handed on so far
  // The two result rows still open (from done_ on), summed down but not yet across.
  std::vector<std::uint32_t> sums_;
  std::vector<std::uint8_t> out_;  // one result row
};

// The whole of `from` at once into `to`, through TAreaShrink.
void ShrinkByArea(const jpeg::TPicture& from, int fromWidth, int fromHeight,
                  const jpeg::TPicture& to, int toWidth, int toHeight);

}  // namespace lv::runtime
