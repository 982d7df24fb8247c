/*
 * Runs libjpeg as a sequence of guarded steps: Open reads the header, ChooseScale sets the output
 * size, and Decode or DecodeTurned delivers the rows. Each step runs inside RunStep; a libjpeg
 * error, an exceeded bound or a stop request ends in Fail, which stores the reason and jumps back
 * so that the step returns false. The steps share cinfo_, so their order matters. The placement
 * code needs no libjpeg state: it maps each stored row into the turned picture by a start address
 * and a fixed step.
 */
#include "jpeg/JpegSession.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <jerror.h>

#include "jpeg/ScanCount.h"

namespace lv::jpeg {

namespace {

constexpr const char* kTooManyScans = "Too many scans in the photo";

// Rows decoded per call of libjpeg: the stop check runs between batches.
constexpr JDIMENSION kBatchRows = 16;
// Rows skipped per call when the region starts far down, so the stop check runs meanwhile.
constexpr JDIMENSION kSkipRows = 1024;

// A CMYK pixel as blue, green and red. Adobe's encoders store the inks inverted (0 = full
// ink): libjpeg reports that with the Adobe marker, and libjpeg's YCCK conversion keeps it.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* out, int pixels, int pixelBytes, bool inverted) {
  for (int i = 0; i < pixels; ++i, cmyk += 4, out += pixelBytes) {
    // From here on the four values are light, not ink: 255 means no ink.
    const int c = inverted ? cmyk[0] : 255 - cmyk[0];
    const int m = inverted ? cmyk[1] : 255 - cmyk[1];
    const int y = inverted ? cmyk[2] : 255 - cmyk[2];
    const int k = inverted ? cmyk[3] : 255 - cmyk[3];
    // The + 127 rounds to the nearest value: y = 200 and k = 128 give 25727 / 255 = 100.
    out[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    out[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    if (pixelBytes == 4) out[3] = 0xFF;
  }
}

}  // namespace

// Maps two neighbouring pixels of the row and takes the distance between them as the step for the
// whole row. With orientation 6 a stored row becomes a column, so the step is RowStep; with
// orientation 2 it is -PixelBytes. For a region one pixel wide the second position may lie outside
// the picture, but only the difference is used.
void TTurnedPlacement::Place(int row, const std::uint8_t* pixels) const {
  const TPos first = Shown(orientation, width, height, {region.Left, row});
  const TPos second = Shown(orientation, width, height, {region.Left + 1, row});
  const std::ptrdiff_t step = (second.X - first.X) * std::ptrdiff_t{picture.PixelBytes} +
                              (second.Y - first.Y) * picture.RowStep;
  std::uint8_t* out = picture.Top + (first.Y - origin.Y) * picture.RowStep +
                      (first.X - origin.X) * std::ptrdiff_t{picture.PixelBytes};
  const std::size_t bytes = static_cast<std::size_t>(picture.PixelBytes);
  // The pixels land side by side in stored order, so one copy does the row.
  if (step == picture.PixelBytes) {
    std::memcpy(out, pixels, bytes * static_cast<std::size_t>(region.Width));
    return;
  }
  for (int i = 0; i < region.Width; ++i, out += step, pixels += bytes)
    std::memcpy(out, pixels, bytes);
}

// Turning can make any corner of the region the top-left one, so the origin is the minimum of two
// opposite corners. In a 100 x 80 picture with orientation 3, the region at (10, 20) of 30 x 40
// has corners shown at (89, 59) and (60, 20), so the origin is (60, 20).
TTurnedPlacement Placement(const TPicture& picture, int orientation, int width, int height,
                           const TRegion& region) {
  const TPos a = Shown(orientation, width, height, {region.Left, region.Top});
  const TPos b = Shown(orientation, width, height,
                       {region.Left + region.Width - 1, region.Top + region.Height - 1});
  return {picture, orientation, width, height, region, {std::min(a.X, b.X), std::min(a.Y, b.Y)}};
}

TSession::TSession(TStopCheck stop, TBounds bounds) : stop_(stop), bounds_(bounds) {
  cinfo_.err = jpeg_std_error(&errors_);
  errors_.error_exit = ErrorExit;
  errors_.output_message = [](j_common_ptr) {};  // warnings leave what could be decoded
  // jpeg_create_decompress clears the struct but keeps err and client_data, so both can be set
  // this early.
  cinfo_.client_data = this;
  progress_.progress_monitor = Progress;
}

TSession::~TSession() {
  jpeg_destroy_decompress(&cinfo_);  // safe also when it was never created
}

// setjmp returns 0 on the way in and 1 when Fail jumps back, which is why the same line also
// reports failure. Fail may only be called while a step is running, since failure_ is valid only
// as long as this frame is.
bool TSession::RunStep(void (*step)(void*), void* context) {
  try {
    if (setjmp(failure_)) return false;
    step(context);
    return true;
  } catch (const std::bad_alloc&) {
    message_ = "Out of memory";
    return false;
  }
}

void TSession::Fail(const char* message, bool interrupted) {
  // Copied before the jump, because the text may sit in ErrorExit's frame, which the jump
  // abandons.
  message_ = message;
  interrupted_ = interrupted;
  std::longjmp(failure_, 1);
}

void TSession::ErrorExit(j_common_ptr cinfo) {
  auto* session = static_cast<TSession*>(cinfo->client_data);
  // libjpeg asks for a backing store when its buffers would pass the memory bound.
  if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
    session->Fail("The photo needs too much memory");
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  session->Fail(text);
}

// libjpeg calls this while it works through the input, also inside jpeg_start_decompress, which
// reads a file of several scans to its end before the row loop can check for a stop.
void TSession::Progress(j_common_ptr cinfo) {
  auto* session = static_cast<TSession*>(cinfo->client_data);
  session->CountScan();
  session->CheckStop();
}

void TSession::CountScan() {
  // Progress comes many times per scan; only a new scan number is counted.
  if (cinfo_.input_scan_number == countedScan_) return;
  countedScan_ = cinfo_.input_scan_number;
  bool over = countedScan_ > bounds_.MaxScans;
  for (int i = 0; i < cinfo_.comps_in_scan; ++i) {
    const int component = cinfo_.cur_comp_info[i]->component_index;
    over = over || ++componentScans_[component] > bounds_.MaxComponentScans;
  }
  if (over) Fail(kTooManyScans);
}

void TSession::CheckStop() {
  if (stop_.Asked == nullptr) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextStopCheck_) return;
  // Limits how often the callback is asked, however often the row loop and Progress call in.
  nextStopCheck_ = now + kStopCheckInterval;
  if (stop_.Asked(stop_.Context)) Fail("Interrupted", true);
}

void TSession::ReadHeader() {
  // The memory manager exists only after jpeg_create_decompress, which also clears
  // cinfo_.progress, so both are set here and not in the constructor.
  cinfo_.mem->max_memory_to_use = bounds_.MaxMemory;
  cinfo_.progress = &progress_;
  // Must come before jpeg_read_header, which otherwise drops APP1 markers. The limit of 0xFFFF
  // keeps even the longest one whole.
  jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo_, TRUE);
  if (std::uint64_t{cinfo_.image_width} * cinfo_.image_height > bounds_.MaxPixels)
    Fail("The photo has too many pixels");
  for (jpeg_saved_marker_ptr marker = cinfo_.marker_list; marker; marker = marker->next) {
    const int found = ExifOrientation(marker->data, marker->data_length);
    // ExifOrientation returns 1 both for an upright photo and for data that are no EXIF. The
    // "Exif" test tells them apart: the first EXIF marker settles the orientation even when it
    // says 1, while other APP1 data, such as XMP, are passed over.
    if (found != 1 || (marker->data_length >= 4 && std::memcmp(marker->data, "Exif", 4) == 0)) {
      orientation_ = found;
      break;
    }
  }
}

// CountScans reads through a reader of its own, so source_ keeps its place after the header.
bool TSession::Open(const TByteSource& bytes) {
  auto step = [&] {
    jpeg_create_decompress(&cinfo_);
    source_.Attach(cinfo_, bytes);
    ReadHeader();
    // Refused before any scan's work, however much a file over the bounds asks for.
    const TScanCount scans = CountScans(bytes, bounds_.MaxScans, bounds_.MaxComponentScans);
    if (scans.Scans > bounds_.MaxScans || scans.MostPerComponent > bounds_.MaxComponentScans)
      Fail(kTooManyScans);
  };
  return Run(step);
}

// No count is made ahead here: CountScan alone enforces the scan bounds, as the decode reads on.
bool TSession::Open(std::FILE* file) {
  auto step = [&] {
    jpeg_create_decompress(&cinfo_);
    jpeg_stdio_src(&cinfo_, file);
    ReadHeader();
  };
  return Run(step);
}

// Full size, not the chosen scale: a 4000 x 3000 photo with orientation 6 is 3000 wide.
int TSession::ShownWidth() const {
  return static_cast<int>(Transposes(orientation_) ? cinfo_.image_height : cinfo_.image_width);
}

int TSession::ShownHeight() const {
  return static_cast<int>(Transposes(orientation_) ? cinfo_.image_width : cinfo_.image_height);
}

bool TSession::IsCmyk() const {
  return cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK;
}

// Tries n/8 upwards. For 4000 x 3000 stored and a minimum of 1000 x 700, 1/8 gives 500 x 375 and
// 2/8 gives 1000 x 750, so 2/8 is taken.
bool TSession::ChooseScale(unsigned minWidth, unsigned minHeight, TScales scales) {
  auto step = [&] {
    cinfo_.scale_denom = 8;
    for (cinfo_.scale_num = 1; cinfo_.scale_num < 16; ++cinfo_.scale_num) {
      // True for powers of two: 8 & 7 is 0, but 6 & 5 is 4.
      const bool halving = (cinfo_.scale_num & (cinfo_.scale_num - 1)) == 0;
      if (scales == TScales::Halvings && !halving) continue;
      jpeg_calc_output_dimensions(&cinfo_);
      if (cinfo_.output_width >= minWidth && cinfo_.output_height >= minHeight) break;
    }
    // Needed when no scale was large enough: the loop then leaves scale_num at 16, for which no
    // size has been computed yet.
    jpeg_calc_output_dimensions(&cinfo_);
  };
  return Run(step);
}

// The region must lie inside the output size, because the row loop ends only when output_scanline
// reaches the region's end. place must be done with a row when it returns, as the buffers are used
// again.
bool TSession::Decode(const TRegion& region, int pixelBytes, TPlaceRow place, void* context,
                      const TPicture* direct) {
  auto step = [&] {
    // libjpeg has no conversion from CMYK to RGB, so CmykToBgr does it later.
    if (IsCmyk()) cinfo_.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&cinfo_);
    KeepColourMap();
    const bool cmyk = cinfo_.out_color_space == JCS_CMYK;
    const bool inverted = cinfo_.saw_Adobe_marker;
    // Two-pass quantisation reads the whole photo; libjpeg skips and crops only without it.
    const bool partial = !(cinfo_.quantize_colors && cinfo_.two_pass_quantize);
    // The crop keeps one iMCU beyond the region on either side: the upsampler fills the
    // columns at a cropped edge from the edge itself, not from their real neighbours.
    const int margin = cinfo_.max_h_samp_factor * cinfo_.min_DCT_scaled_size;
    // With Left 100, Width 200 and a margin of 16, this asks for 232 columns from 84. libjpeg
    // moves the left edge down to an iMCU boundary, here 80 for an iMCU of 16, so skipColumns
    // becomes 20.
    JDIMENSION left = static_cast<JDIMENSION>(std::max(0, region.Left - margin));
    JDIMENSION width = std::min(cinfo_.output_width,
                                static_cast<JDIMENSION>(region.Left + region.Width + margin)) -
                       left;
    const bool cropped = partial && width < cinfo_.output_width;
    if (cropped) jpeg_crop_scanline(&cinfo_, &left, &width);
    // The region's columns start this many pixels into each decoded row.
    const std::size_t skipColumns =
        static_cast<std::size_t>(cropped ? region.Left - static_cast<int>(left) : region.Left);
    const int components = cinfo_.output_components;
    // Computed after the crop, which changes output_width.
    const std::size_t rowBytes = std::size_t{cinfo_.output_width} * components;
    const bool straight = direct != nullptr && !cmyk && skipColumns == 0 &&
                          cinfo_.output_width == static_cast<JDIMENSION>(region.Width) &&
                          direct->PixelBytes == components;
    const JDIMENSION top = static_cast<JDIMENSION>(region.Top);
    const JDIMENSION end = top + static_cast<JDIMENSION>(region.Height);
    while (partial && cinfo_.output_scanline < top) {
      CheckStop();
      // For a top of 2500 the calls skip 1024, 1024 and 452 rows.
      jpeg_skip_scanlines(&cinfo_, std::min(kSkipRows, top - cinfo_.output_scanline));
    }
    batch_.resize(rowBytes * kBatchRows);
    converted_.resize(
        cmyk ? static_cast<std::size_t>(pixelBytes) * static_cast<std::size_t>(region.Width) : 0);
    rows_.resize(kBatchRows);
    while (cinfo_.output_scanline < end) {
      // Read afresh each time, since libjpeg may return fewer rows than asked for.
      const JDIMENSION first = cinfo_.output_scanline;
      const JDIMENSION count = std::min(kBatchRows, end - first);
      if (straight && first >= top) {
        for (JDIMENSION i = 0; i < count; ++i)
          rows_[i] = direct->Top + direct->RowStep * static_cast<std::ptrdiff_t>(first - top + i);
        jpeg_read_scanlines(&cinfo_, rows_.data(), count);
        continue;
      }
      for (JDIMENSION i = 0; i < count; ++i) rows_[i] = batch_.data() + rowBytes * i;
      const JDIMENSION got = jpeg_read_scanlines(&cinfo_, rows_.data(), count);
      for (JDIMENSION i = 0; i < got; ++i) {
        // Rows above the region get here only when they could not be skipped. With a top of 20,
        // the batch may start at row 16, and its first four rows are dropped.
        if (first + i < top) continue;
        const std::uint8_t* pixels = rows_[i] + skipColumns * components;
        if (cmyk) {
          CmykToBgr(pixels, converted_.data(), region.Width, pixelBytes, inverted);
          pixels = converted_.data();
        }
        place(context, static_cast<int>(first + i), pixels);
      }
    }
    // Rows below the region are never decoded: the decode ends here.
    if (cinfo_.output_scanline == cinfo_.output_height) jpeg_finish_decompress(&cinfo_);
  };
  return Run(step);
}

// Needs ChooseScale first, as the placement takes the output size before Decode starts. It must be
// the uncropped size, or mirrored positions would shift. Only orientation 1 may pass picture as
// direct, since direct rows are not turned.
bool TSession::DecodeTurned(const TRegion& region, const TPicture& picture) {
  const TTurnedPlacement placement =
      Placement(picture, orientation_, static_cast<int>(cinfo_.output_width),
                static_cast<int>(cinfo_.output_height), region);
  return Decode(
      region, picture.PixelBytes,
      [](void* p, int row, const std::uint8_t* pixels) {
        static_cast<const TTurnedPlacement*>(p)->Place(row, pixels);
      },
      const_cast<TTurnedPlacement*>(&placement), orientation_ == 1 ? &picture : nullptr);
}

void TSession::KeepColourMap() {
  // Stays empty when the output is not quantised, so no colours of an earlier decode remain.
  colourMap_.clear();
  if (!cinfo_.quantize_colors || cinfo_.colormap == nullptr) return;
  // A grey map has a single row, which then serves for red, green and blue.
  const bool grey = cinfo_.out_color_components == 1;
  for (int i = 0; i < cinfo_.actual_number_of_colors; ++i) {
    colourMap_.push_back(TRgb{cinfo_.colormap[0][i], cinfo_.colormap[grey ? 0 : 1][i],
                              cinfo_.colormap[grey ? 0 : 2][i]});
  }
}

// Place copies to.PixelBytes per pixel and from.PixelBytes is not looked at, so both pictures must
// have the same pixel size.
void PlaceTurned(const TPicture& from, int width, int height, int orientation, const TPicture& to) {
  const TRegion whole{0, 0, width, height};
  const TTurnedPlacement placement = Placement(to, orientation, width, height, whole);
  for (int y = 0; y < height; ++y) placement.Place(y, from.Top + from.RowStep * y);
}

}  // namespace lv::jpeg
