// Fuzzes the runtime's slide decoder. The first byte chooses the request: bit 0 reduces the
// colours (an 8-bit screen), bit 1 fits photos larger than the screen to it, bits 2-3 pick
// the screen's size; the rest is the JPEG file. A decoded image must be what its header says.
#include <cstddef>
#include <cstdint>

#include "runtime/Dib.h"
#include "runtime/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static constexpr lv::runtime::TScreenSize kScreens[] = {{64, 48}, {1, 1}, {17, 300}, {640, 480}};
  lv::runtime::TSlideRequest request;
  request.ReduceColours = (data[0] & 1) != 0;
  request.FitToScreen = (data[0] & 2) != 0;
  request.Screen = kScreens[(data[0] >> 2) & 3];
  lv::runtime::TSlideImage image;
  if (lv::runtime::DecodeJpeg(data + 1, size - 1, request, image) !=
      lv::runtime::TDecodeResult::Decoded)
    return 0;
  using namespace lv::runtime::dib;
  if (image.Header.size() < kInfoHeaderSize) __builtin_trap();
  const TDibInfo info = ReadInfoHeader(image.Header.data());
  const bool depthOk = info.BitCount == 24 ||
                       (info.BitCount == 8 && info.ColorsUsed <= 256 &&
                        image.Header.size() >= kInfoHeaderSize + kRgbQuadSize * info.ColorsUsed);
  if (info.Width <= 0 || info.Height <= 0 || !depthOk ||
      image.Bits.size() < RowStride(info.Width, info.BitCount) * info.Height)
    __builtin_trap();
  return 0;
}
