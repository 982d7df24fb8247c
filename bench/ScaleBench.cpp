// What each of libjpeg's DCT scales costs on one photo: the whole photo decoded from memory to
// BGR rows, as the runtime's decoder sets libjpeg up, at every eighth from 1/8 to 8/8, in
// paired rounds (every scale once per round, in turn); medians and minimums. The fit picks
// among the scales that are not smaller than the fitted size, so this says which of them is
// cheapest.
// Usage: bench_scales PHOTO
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>  // after <cstddef> and <cstdio>: it uses size_t and FILE

#include "tests/support/Fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 9;

double DecodeMs(const std::vector<std::uint8_t>& jpeg, int eighths) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  const auto start = Clock::now();
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_num = static_cast<unsigned>(eighths);
  cinfo.scale_denom = 8;
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.do_fancy_upsampling = TRUE;
  cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  const std::size_t rowBytes = std::size_t{cinfo.output_width} * cinfo.output_components;
  std::vector<std::uint8_t> rows(rowBytes * 16);
  JSAMPROW pointers[16];
  for (std::size_t i = 0; i < 16; ++i) pointers[i] = rows.data() + i * rowBytes;
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, pointers, 16);
  jpeg_finish_decompress(&cinfo);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  jpeg_destroy_decompress(&cinfo);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_scales PHOTO\n");
    return 2;
  }
  const std::vector<std::uint8_t> jpeg = lv::fixtures::ReadFile(argv[1]);
  std::vector<std::vector<double>> times(8);
  for (int round = 0; round < kRounds; ++round) {
    for (int eighths = 1; eighths <= 8; ++eighths)
      times[eighths - 1].push_back(DecodeMs(jpeg, eighths));
  }
  for (int eighths = 1; eighths <= 8; ++eighths) {
    std::vector<double>& t = times[eighths - 1];
    std::sort(t.begin(), t.end());
    std::printf("decode at %d/8 from memory %7.1f ms (min %7.1f)%s\n", eighths, t[t.size() / 2],
                t.front(), (eighths & (eighths - 1)) == 0 ? "  (SIMD inverse DCT)" : "");
  }
  return 0;
}
