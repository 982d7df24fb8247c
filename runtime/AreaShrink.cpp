#include "runtime/AreaShrink.h"

#include <algorithm>

namespace lv::jpeg {

namespace {

// The overlaps between `to` equal parts of a side and its `from` pixels: result part i covers
// [i * from, (i + 1) * from) and source pixel j covers [j * to, (j + 1) * to), counted in
// 1/to of a source pixel; each overlap, divided by from, is the source pixel's share.
template <typename Add>
void Overlaps(int from, int to, Add add) {
  for (int i = 0; i < to; ++i) {
    const std::int64_t start = std::int64_t{i} * from, end = start + from;
    for (auto j = static_cast<int>(start / to); std::int64_t{j} * to < end; ++j) {
      const std::int64_t overlap =
          std::min(end, std::int64_t{j + 1} * to) - std::max(start, std::int64_t{j} * to);
      add(i, j, static_cast<float>(overlap) / static_cast<float>(from));
    }
  }
}

}  // namespace

TAreaShrink::TAreaShrink(int fromWidth, int fromHeight, const TPicture& to, int toWidth,
                         int toHeight)
    : to_(to), channels_(to.PixelBytes) {
  acrossStart_.assign(static_cast<std::size_t>(toWidth) + 1, 0);
  Overlaps(fromWidth, toWidth, [&](int i, int j, float share) {
    across_.push_back({j, share});
    acrossStart_[static_cast<std::size_t>(i) + 1] = static_cast<int>(across_.size());
  });
  // Down, the taps are kept per source row: which result rows it adds to.
  std::vector<std::vector<TTap>> bySource(static_cast<std::size_t>(fromHeight));
  Overlaps(fromHeight, toHeight, [&](int i, int j, float share) {
    bySource[static_cast<std::size_t>(j)].push_back({i, share});
  });
  for (const auto& taps : bySource) {
    downStart_.push_back(static_cast<int>(down_.size()));
    down_.insert(down_.end(), taps.begin(), taps.end());
  }
  downStart_.push_back(static_cast<int>(down_.size()));
  narrowed_.assign(static_cast<std::size_t>(toWidth) * channels_, 0.0f);
  sums_.assign(narrowed_.size() * 2, 0.0f);  // a source row adds to at most two result rows
}

void TAreaShrink::AddRow(const std::uint8_t* pixels) {
  const std::size_t width = narrowed_.size();
  if (channels_ == 3) {
    Narrow<3>(pixels);
  } else {
    Narrow<1>(pixels);
  }
  for (int t = downStart_[row_]; t < downStart_[row_ + 1]; ++t) {
    // A source row that starts a later result row finishes the open one.
    while (down_[t].Index > done_) {
      std::uint8_t* out = to_.Top + to_.RowStep * done_;
      for (std::size_t i = 0; i < width; ++i)
        out[i] = static_cast<std::uint8_t>(std::min(255.0f, sums_[i] + 0.5f));
      std::copy(sums_.begin() + static_cast<std::ptrdiff_t>(width), sums_.end(), sums_.begin());
      std::fill(sums_.begin() + static_cast<std::ptrdiff_t>(width), sums_.end(), 0.0f);
      ++done_;
    }
    float* sum = sums_.data() + (down_[t].Index - done_) * width;
    const float share = down_[t].Weight;
    for (std::size_t i = 0; i < width; ++i) sum[i] += share * narrowed_[i];
  }
  if (++row_ == static_cast<int>(downStart_.size()) - 1) {
    std::uint8_t* out = to_.Top + to_.RowStep * done_;  // the last result row
    for (std::size_t i = 0; i < width; ++i)
      out[i] = static_cast<std::uint8_t>(std::min(255.0f, sums_[i] + 0.5f));
  }
}

template <int Channels>
void TAreaShrink::Narrow(const std::uint8_t* pixels) {
  float* out = narrowed_.data();
  for (std::size_t x = 0; x + 1 < acrossStart_.size(); ++x, out += Channels) {
    float value[Channels] = {};
    for (int t = acrossStart_[x]; t < acrossStart_[x + 1]; ++t) {
      const std::uint8_t* p = pixels + across_[t].Index * Channels;
      const float share = across_[t].Weight;
      for (int c = 0; c < Channels; ++c) value[c] += share * p[c];
    }
    for (int c = 0; c < Channels; ++c) out[c] = value[c];
  }
}

void ShrinkByArea(const TPicture& from, int fromWidth, int fromHeight, const TPicture& to,
                  int toWidth, int toHeight) {
  TAreaShrink shrink(fromWidth, fromHeight, to, toWidth, toHeight);
  for (int y = 0; y < fromHeight; ++y) shrink.AddRow(from.Top + from.RowStep * y);
}

}  // namespace lv::jpeg
