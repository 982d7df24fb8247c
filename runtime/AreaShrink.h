// Shrinking a picture by area averaging: each pixel of the result is the mean of the part of
// the source that it covers, weighted by how much of each source pixel lies in it.
#pragma once

#include <cstdint>

#include "JpegSession.h"

namespace lv::jpeg {

// Shrinks `from` (fromWidth x fromHeight) into `to` (toWidth x toHeight, neither larger than
// the source); both pictures have the same pixel layout, every byte a channel.
void ShrinkByArea(const TPicture& from, int fromWidth, int fromHeight, const TPicture& to,
                  int toWidth, int toHeight);

}  // namespace lv::jpeg
