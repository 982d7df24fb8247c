// Fuzzes the Photos page's preview decoder as the page drives it: the input is the photo file;
// its header is read, the photo fitted into the preview's 117 x 117 box and decoded at that size.
// Decoded pixels must cover the fitted size, four bytes each.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "wizard/core/PreviewJpeg.h"
#include "wizard/core/Prop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static lv::fuzzing::MemoryFile file;
  file.Write(nullptr, 0, data, size);
  lv::TPreviewJpeg jpeg;
  if (jpeg.LoadFromFile(file.Path())) return 0;
  const lv::TPoint fitted = lv::FitProportional(jpeg.Width(), jpeg.Height(), 117, 117);
  lv::TPreviewPixels pixels;
  if (jpeg.Decode(fitted.X, fitted.Y, pixels)) return 0;
  if (pixels.Width < fitted.X || pixels.Height < fitted.Y ||
      pixels.Bytes.size() != std::size_t(pixels.Width) * pixels.Height * 4)
    __builtin_trap();
  return 0;
}
