// The wizard's pictures as Qt shows them: decoded pixels as a QImage, and the compiled-in
// JPEG pictures decoded by the same libjpeg as the photos (the Qt of the Windows build has no
// JPEG reader of its own, so both systems show the same pixels).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include "wizard/core/PreviewJpeg.h"

namespace lv {

// A picture that owns the decoded pixels, without copying them.
QImage ImageOf(TPreviewPixels pixels);

// The compiled-in JPEG picture at resource path (":/pictures/..."), at its own size; an empty
// pixmap if it cannot be decoded.
QPixmap CompiledInPicture(const QString& resource);

}  // namespace lv
