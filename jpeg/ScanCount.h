// The scans of a JPEG file counted from its markers alone, before libjpeg decodes any of them.
// Every scan of a progressive photo is a pass over the coefficients of its components in the
// whole photo, so what a file may ask of the decoder is the photo's size times the scans its
// components are in: a few kilobytes of repeated scans can ask for minutes. Counting them
// costs one read of the file, and a file over the bounds is refused before that work starts.
#pragma once

#include "jpeg/ByteSource.h"

namespace lv::jpeg {

struct TScanCount {
  int Scans = 0;             // start-of-scan markers
  int MostPerComponent = 0;  // the most scans any one component is in
};

// Walks the markers from the file's start to its end of image (or its end), stepping over each
// scan's entropy-coded data as libjpeg does (stuffed and restart markers stay inside it).
// Stops early, with the counts so far, once Scans passes maxScans or MostPerComponent passes
// maxPerComponent. Bytes that cannot be read end the walk: libjpeg then meets them itself.
TScanCount CountScans(const TByteSource& bytes, int maxScans, int maxPerComponent);

}  // namespace lv::jpeg
