#include "AreaShrink.h"

#include <algorithm>
#include <vector>

namespace lv::jpeg {

namespace {

// The source pixels one result pixel covers along one side, with their shares of it.
struct TSpan {
  int First = 0;
  std::vector<float> Weights;
};

// Result pixel i covers the source from i * from / to to (i + 1) * from / to; counted in
// 1/to of a source pixel, that is [i * from, (i + 1) * from), and source pixel j is
// [j * to, (j + 1) * to).
std::vector<TSpan> Spans(int from, int to) {
  std::vector<TSpan> spans(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const std::int64_t start = std::int64_t{i} * from, end = start + from;
    const auto first = static_cast<int>(start / to);
    const auto last = static_cast<int>((end - 1) / to);
    spans[i].First = first;
    for (int j = first; j <= last; ++j) {
      const std::int64_t overlap =
          std::min(end, std::int64_t{j + 1} * to) - std::max(start, std::int64_t{j} * to);
      spans[i].Weights.push_back(static_cast<float>(overlap) / static_cast<float>(from));
    }
  }
  return spans;
}

}  // namespace

void ShrinkByArea(const TPicture& from, int fromWidth, int fromHeight, const TPicture& to,
                  int toWidth, int toHeight) {
  const int channels = from.PixelBytes;
  const std::vector<TSpan> across = Spans(fromWidth, toWidth);
  const std::vector<TSpan> down = Spans(fromHeight, toHeight);
  const std::size_t rowValues = static_cast<std::size_t>(toWidth) * channels;
  std::vector<float> narrowed(rowValues), sum(rowValues);
  for (int y = 0; y < toHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const TSpan& rows = down[y];
    for (std::size_t r = 0; r < rows.Weights.size(); ++r) {
      // The source row, narrowed to the result's width, added with its share.
      const std::uint8_t* source = from.Top + from.RowStep * (rows.First + static_cast<int>(r));
      for (int x = 0; x < toWidth; ++x) {
        const TSpan& columns = across[x];
        for (int c = 0; c < channels; ++c) {
          float value = 0.0f;
          for (std::size_t k = 0; k < columns.Weights.size(); ++k)
            value += columns.Weights[k] * source[(columns.First + k) * channels + c];
          narrowed[static_cast<std::size_t>(x) * channels + c] = value;
        }
      }
      const float share = rows.Weights[r];
      for (std::size_t i = 0; i < rowValues; ++i) sum[i] += share * narrowed[i];
    }
    std::uint8_t* out = to.Top + to.RowStep * y;
    for (std::size_t i = 0; i < rowValues; ++i)
      out[i] = static_cast<std::uint8_t>(std::min(255.0f, sum[i] + 0.5f));
  }
}

}  // namespace lv::jpeg
