#include "wizard/Pictures.h"

#include <QResource>
#include <cstdint>
#include <utility>
#include <vector>

namespace lv {

QImage ImageOf(TPreviewPixels pixels) {
  auto* bytes = new std::vector<std::uint8_t>(std::move(pixels.Bytes));
  return QImage(
      bytes->data(), pixels.Width, pixels.Height, pixels.Width * 4, QImage::Format_RGB32,
      [](void* owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, bytes);
}

QPixmap CompiledInPicture(const QString& resource) {
  const QResource file(resource);
  const QByteArray bytes = file.uncompressedData();
  TPreviewJpeg jpeg;
  TPreviewPixels pixels;
  if (jpeg.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size())) ||
      jpeg.Decode(jpeg.Width(), jpeg.Height(), pixels)) {
    return {};
  }
  return QPixmap::fromImage(ImageOf(std::move(pixels)));
}

}  // namespace lv
