/*
 * Works out in the constructor how much each source row and column weighs in the result, then
 * applies those weights as rows arrive. AddRow sums a row downwards into the open result rows;
 * once a row belongs to a later result row, FinishRow averages the oldest one across with Narrow
 * and passes it to the callback. AddRow has to be called exactly once per source row, in order,
 * because row_ selects the weights. ShrinkByArea runs this over a picture already in memory.
 */
#include "runtime/AreaShrink.h"

#include <algorithm>
#include <cstring>

namespace lv::runtime {

namespace {

// The overlaps between `to` equal parts of a side and its `from` pixels: result part i covers
// [i * from, (i + 1) * from) and source pixel j covers [j * to, (j + 1) * to), counted in
// 1/to of a source pixel; the overlaps of one part add up to `from`.
template <typename Add>
void Overlaps(int from, int to, Add add) {
  for (int i = 0; i < to; ++i) {
    // With from 5 and to 3, part 0 is [0, 5) and takes 3 from pixel 0 and 2 from pixel 1; part 1
    // is [5, 10) and takes 1, 3 and 1 from pixels 1, 2 and 3. The products are 64-bit so large
    // sides do not overflow.
    const std::int64_t start = std::int64_t{i} * from, end = start + from;
    for (auto j = static_cast<int>(start / to); std::int64_t{j} * to < end; ++j) {
      const std::int64_t overlap =
          std::min(end, std::int64_t{j + 1} * to) - std::max(start, std::int64_t{j} * to);
      add(i, j, static_cast<std::uint32_t>(overlap));
    }
  }
}

}  // namespace

TAreaShrink::TAreaShrink(int fromWidth, int fromHeight, int toWidth, int toHeight, int channels,
                         jpeg::TSession::TPlaceRow place, void* context)
    : whole_(std::uint64_t(fromWidth) * std::uint64_t(fromHeight)),
      inverse_(0.5 / static_cast<double>(whole_)),
      place_(place),
      context_(context),
      channels_(channels) {
  acrossFirst_.assign(static_cast<std::size_t>(toWidth), -1);
  acrossStart_.assign(static_cast<std::size_t>(toWidth) + 1, 0);
  Overlaps(fromWidth, toWidth, [&](int i, int j, std::uint32_t share) {
    const auto x = static_cast<std::size_t>(i);
    if (acrossFirst_[x] < 0) {
      acrossFirst_[x] = j;
      acrossStart_[x] = static_cast<int>(acrossShare_.size());
    }
    acrossShare_.push_back(share);
  });
  // The closing entry lets Narrow read the end of the last pixel's shares as acrossStart_[x + 1].
  acrossStart_.back() = static_cast<int>(acrossShare_.size());
  downFirst_.assign(static_cast<std::size_t>(fromHeight), -1);
  downShare_.assign(2 * static_cast<std::size_t>(fromHeight), 0);
  // Indexed by source row here, not by result row. Shrinking 5 rows to 3, row 1 stores 2 for
  // result row 0 and 1 for result row 1. The index i - first stays 0 or 1 only while toHeight is
  // not above fromHeight.
  Overlaps(fromHeight, toHeight, [&](int i, int j, std::uint32_t share) {
    int& first = downFirst_[static_cast<std::size_t>(j)];
    if (first < 0) first = i;
    downShare_[2 * static_cast<std::size_t>(j) + static_cast<std::size_t>(i - first)] = share;
  });
  const std::size_t width =
      static_cast<std::size_t>(fromWidth) * static_cast<std::size_t>(channels);
  // The shares of one result row add up to fromHeight, so a sum reaches at most 255 * fromHeight,
  // which must fit in 32 bits.
  sums_.assign(2 * width, 0);
  out_.assign(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(channels), 0);
}

void TAreaShrink::AddRow(const std::uint8_t* pixels) {
  const std::size_t width = sums_.size() / 2;
  const int first = downFirst_[static_cast<std::size_t>(row_)];
  // A source row that starts a later result row finishes the open one.
  while (first > done_) {
    FinishRow();
    std::memmove(sums_.data(), sums_.data() + width, width * sizeof(std::uint32_t));
    std::fill(sums_.begin() + static_cast<std::ptrdiff_t>(width), sums_.end(), 0u);
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const std::uint32_t share = downShare_[2 * static_cast<std::size_t>(row_) + k];
    if (share == 0) continue;
    // The loop above has brought done_ up to first, so k alone picks the open row.
    std::uint32_t* sum = sums_.data() + (static_cast<std::size_t>(first - done_) + k) * width;
    for (std::size_t i = 0; i < width; ++i) sum[i] += share * pixels[i];
  }
  if (++row_ == static_cast<int>(downFirst_.size())) FinishRow();  // the last result row
}

void TAreaShrink::FinishRow() {
  if (channels_ == 3) {
    Narrow<3>(sums_.data());
  } else {
    Narrow<1>(sums_.data());
  }
  // out_ is overwritten by the next result row, so the callback must use the pixels before it
  // returns.
  place_(context_, done_++, out_.data());
}

template <int Channels>
void TAreaShrink::Narrow(const std::uint32_t* sums) {
  std::uint8_t* out = out_.data();
  for (std::size_t x = 0; x < acrossFirst_.size(); ++x, out += Channels) {
    std::uint64_t value[Channels] = {};
    const std::uint32_t* source = sums + static_cast<std::size_t>(acrossFirst_[x]) * Channels;
    for (int t = acrossStart_[x]; t < acrossStart_[x + 1]; ++t, source += Channels) {
      const std::uint64_t share = acrossShare_[static_cast<std::size_t>(t)];
      for (int c = 0; c < Channels; ++c) value[c] += share * source[c];
    }
    // The mean value / whole_, rounded: floor((2 value + whole_) / (2 whole_)), estimated in
    // floating point and corrected to the exact quotient.
    for (int c = 0; c < Channels; ++c) {
      // Pixels 10 and 11 shrunk to one give value 21 and whole_ 2: (42 + 2) / 4 is 11, the mean
      // 10.5 rounded up.
      const std::uint64_t numerator = 2 * value[c] + whole_;
      auto q = static_cast<std::uint64_t>(static_cast<double>(numerator) * inverse_);
      if (q * 2 * whole_ > numerator) {
        --q;
      } else if ((q + 1) * 2 * whole_ <= numerator) {
        ++q;
      }
      out[c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(q, 255));
    }
  }
}

void ShrinkByArea(const jpeg::TPicture& from, int fromWidth, int fromHeight,
                  const jpeg::TPicture& to, int toWidth, int toHeight) {
  struct TInto {
    jpeg::TPicture to;
    std::size_t bytes;
  } into{to, static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(to.PixelBytes)};
  // The lambda captures nothing; the destination reaches it through the context pointer, and into
  // outlives every AddRow call.
  const auto place = [](void* p, int row, const std::uint8_t* pixels) {
    const auto* i = static_cast<const TInto*>(p);
    std::memcpy(i->to.Top + i->to.RowStep * row, pixels, i->bytes);
  };
  TAreaShrink shrink(fromWidth, fromHeight, toWidth, toHeight, to.PixelBytes, place, &into);
  for (int y = 0; y < fromHeight; ++y) shrink.AddRow(from.Top + from.RowStep * y);
}

}  // namespace lv::runtime
