// One libjpeg decoding session, shared by the runtime's slide decoder and the wizard's preview:
// the error manager and its setjmp runner, the bounds on the work a file may ask for, the
// camera's orientation, the choice of DCT scale, and the row loop that crops, skips, converts
// CMYK and places every row where the turned picture wants it. Each decoder adds only its
// output choice. Plain C++ and libjpeg, so the Linux and the Windows runtime compile it alike.
#pragma once

#include <chrono>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "jpeg/ByteSource.h"
#include "jpeg/Orientation.h"

namespace lv::jpeg {

// Bounds on the work a file may ask for: a header that claims more than MaxPixels is refused
// before anything is allocated for them, libjpeg's own buffers stop at MaxMemory, and a file
// with more than MaxScans scans, or a component in more than MaxComponentScans of them, is
// refused: a file read on demand before any scan is decoded (ScanCount.h), a stream while it
// is read. Each scan is a pass over its components' coefficients in the whole photo, so the
// scans a component is in multiply the work. Real photos have a few to a few dozen scans, a
// component in at most about ten (libjpeg's progressive default: 10 scans, the luma in 6); a
// component in 32 scans costs about five times the work of that default. The defaults are
// the runtime's.
struct TBounds {
  std::uint64_t MaxPixels = std::uint64_t{1} << 28;  // 268 megapixels
  long MaxMemory = 1L << 30;                         // 1 GiB
  int MaxScans = 100;
  int MaxComponentScans = 32;
};

// Asked between batches of rows and of scans, at most every kStopCheckInterval: true stops
// the decode, which then reports itself interrupted. Must not throw.
struct TStopCheck {
  bool (*Asked)(void* context) = nullptr;
  void* Context = nullptr;
};
inline constexpr std::chrono::milliseconds kStopCheckInterval{20};

// A picture being filled: Top is the first byte of its top row, RowStep the bytes from one
// row to the one below it (negative for bottom-up rows), PixelBytes the bytes of one pixel.
struct TPicture {
  std::uint8_t* Top = nullptr;
  std::ptrdiff_t RowStep = 0;
  int PixelBytes = 0;
};

// The part of the decoded picture (at its output scale, as stored) that a decode delivers:
// columns [Left, Left + Width), rows [Top, Top + Height).
struct TRegion {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

struct TRgb {
  std::uint8_t R = 0, G = 0, B = 0;
};

// How the rows of one region of a width x height picture, as stored, are placed into a picture
// turned by the orientation, with the region's top-left corner (as shown) at its top-left.
struct TTurnedPlacement {
  TPicture picture;
  int orientation;
  int width, height;  // the whole decoded picture, as stored
  TRegion region;
  TPos origin;  // the shown position of the region's top-left corner in the whole picture

  // Places the region's part of stored row `row`.
  void Place(int row, const std::uint8_t* pixels) const;
};
TTurnedPlacement Placement(const TPicture& picture, int orientation, int width, int height,
                           const TRegion& region);

// Places a whole width x height picture, as stored, into `to`, turned by the orientation.
void PlaceTurned(const TPicture& from, int width, int height, int orientation, const TPicture& to);

class TSession {
 public:
  explicit TSession(TStopCheck stop = {}, TBounds bounds = {});
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Read the header from a JPEG file read on demand (the bytes stay readable until the
  // session ends) or from an open file, keeping the EXIF marker for the orientation. False
  // when libjpeg rejects the header or the photo passes MaxPixels.
  bool Open(const TByteSource& bytes);
  bool Open(std::FILE* file);

  // libjpeg's state, for the decoder's output choice between Open and Decode.
  jpeg_decompress_struct& Info() { return cinfo_; }
  const jpeg_decompress_struct& Info() const { return cinfo_; }
  // The camera's orientation (1 to 8, from EXIF) and the photo as it is to be shown.
  int Orientation() const { return orientation_; }
  int ShownWidth() const;
  int ShownHeight() const;
  // Four-component photos (CMYK, or YCCK that libjpeg turns into CMYK) come out as CMYK and are
  // delivered as blue, green, red (and 0xFF where a pixel has four bytes).
  bool IsCmyk() const;

  // The scales ChooseScale picks from: every eighth from 1/8 to 16/8, or only the halvings
  // (1/8, 1/4, 1/2, 1, 2), which libjpeg-turbo decodes with SIMD code. The others' inverse
  // DCTs are plain C: on a camera photo 3/8 decodes slower than 1/2, and 5/8 to 7/8 slower
  // than the whole size.
  enum class TScales { Eighths, Halvings };

  // Picks the smallest of the scales whose output is at least minWidth x minHeight as stored
  // (before turning), or the largest, and sets the output size; a decode at full size asks
  // for the photo's own size.
  bool ChooseScale(unsigned minWidth, unsigned minHeight, TScales scales = TScales::Eighths);

  // Decodes the region of the photo at the chosen scale and hands each of its rows to place
  // (columns as stored, already converted to the picture's pixel layout). Rows above the
  // region are skipped and columns outside it cropped where libjpeg can (not while colours are
  // quantised in two passes, which must see the whole photo); rows below it are not decoded.
  // With `direct`, rows that need neither cropping nor conversion go straight into their
  // place there instead (the region's top row at its top).
  // Pixels have pixelBytes bytes each (CMYK is converted to that).
  using TPlaceRow = void (*)(void* context, int row, const std::uint8_t* pixels);
  bool Decode(const TRegion& region, int pixelBytes, TPlaceRow place, void* context,
              const TPicture* direct = nullptr);
  // The common case: the region placed into picture, turned by the camera's orientation, with
  // the region's top-left corner at picture's top-left.
  bool DecodeTurned(const TRegion& region, const TPicture& picture);

  // The quantiser's colours, kept when the decode started (libjpeg frees its own map).
  const std::vector<TRgb>& ColourMap() const { return colourMap_; }

  // Why the last step failed: libjpeg's message, or one of ours.
  const std::string& Message() const { return message_; }
  bool Interrupted() const { return interrupted_; }

 private:
  template <typename Step>
  bool Run(Step& step) {
    return RunStep([](void* p) { (*static_cast<Step*>(p))(); }, &step);
  }
  bool RunStep(void (*step)(void*), void* context);
  void ReadHeader();
  void CheckStop();
  void CountScan();
  void KeepColourMap();
  [[noreturn]] void Fail(const char* message, bool interrupted = false);

  static void ErrorExit(j_common_ptr cinfo);
  static void Progress(j_common_ptr cinfo);

  jpeg_decompress_struct cinfo_{};
  jpeg_error_mgr errors_{};
  jpeg_progress_mgr progress_{};
  std::jmp_buf failure_{};
  TStopCheck stop_;
  TBounds bounds_;
  std::chrono::steady_clock::time_point nextStopCheck_{};
  int orientation_ = 1;
  std::string message_;
  bool interrupted_ = false;
  // The scans counted while the file is read: the last one seen, and how many each component
  // (by its index in the frame) has been in.
  int countedScan_ = 0;
  int componentScans_[MAX_COMPONENTS] = {};
  std::vector<TRgb> colourMap_;
  // Buffers of the row loop, kept here so that nothing with a destructor lives in a frame that
  // libjpeg may jump over.
  std::vector<std::uint8_t> batch_;
  std::vector<std::uint8_t> converted_;
  std::vector<JSAMPROW> rows_;
  TSourceReader source_;
};

}  // namespace lv::jpeg
