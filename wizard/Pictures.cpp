/*
 * Turns decoded pixels into Qt pictures: ImageOf hands the pixel buffer over to a QImage, and
 * CompiledInPicture decodes a resource through it and keeps the result in Qt's pixmap cache.
 */
#include "wizard/Pictures.h"

#include <QPixmapCache>
#include <QResource>
#include <cstdint>
#include <utility>
#include <vector>

namespace lv {

QImage ImageOf(TPreviewPixels pixels) {
  // QImage does not own memory passed to it, so the buffer moves to the heap and the cleanup
  // function deletes it with the last image sharing it.
  auto* bytes = new std::vector<std::uint8_t>(std::move(pixels.Bytes));
  return QImage(
      bytes->data(), pixels.Width, pixels.Height, pixels.Width * 4, QImage::Format_RGB32,
      [](void* owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, bytes);
}

QPixmap CompiledInPicture(const QString& resource) {
  // Every page's banner shows the same picture: decoded once, shared, as Qt's own file loader
  // shares what it loads.
  QPixmap picture;
  if (QPixmapCache::find(resource, &picture)) return picture;
  const QResource file(resource);
  const QByteArray bytes = file.uncompressedData();
  TPreviewJpeg jpeg;
  TPreviewPixels pixels;
  // Both calls return a value only on error, so a failed load skips the decode. A failure is not
  // cached and is tried again next time.
  if (jpeg.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size())) ||
      jpeg.Decode(jpeg.Width(), jpeg.Height(), pixels)) {
    return {};
  }
  picture = QPixmap::fromImage(ImageOf(std::move(pixels)));
  QPixmapCache::insert(resource, picture);
  return picture;
}

}  // namespace lv
