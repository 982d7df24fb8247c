// The Photos page's preview decoder: reads a JPEG file's header through libjpeg's stream
// source, then decodes it with libjpeg's DCT scaling at the smallest scale that is not below
// the size the preview needs, so a large photo costs a fraction of a full decode. The photo
// stands as the camera's orientation says; CMYK photos come out in their colours. GUI-free;
// the page scales the result smoothly to the fitted size.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lv {

// The preview's bounds: a preview needs only a small picture, so a progressive photo whose
// whole-photo coefficient buffer passes kPreviewMaxMemory (about 85 megapixels at 4:2:0) is
// refused, where the show allows more; a file with more than kPreviewMaxScans scans (or a
// component in more than 32) is refused as by the show. Baseline photos need little memory at
// any size and keep the show's pixel bound.
inline constexpr long kPreviewMaxMemory = 256L << 20;  // 256 MiB
inline constexpr int kPreviewMaxScans = 100;

// Decoded pixels, rows top-down, four bytes a pixel: blue, green, red, 0xFF (the byte order
// of a 32-bit 0xFFRRGGBB pixel on a little-endian machine).
struct TPreviewPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Bytes;
};

struct TPreviewJpegState;

class TPreviewJpeg {
 public:
  // While stop is set, a decode under way stops within a few dozen milliseconds and reports
  // itself interrupted; stop must outlive the decoder.
  explicit TPreviewJpeg(std::atomic<bool>* stop = nullptr);
  ~TPreviewJpeg();
  TPreviewJpeg(const TPreviewJpeg&) = delete;
  TPreviewJpeg& operator=(const TPreviewJpeg&) = delete;

  // Opens the file and reads its header; anything but a regular file is refused unread, and
  // libjpeg stops at the first error. On failure, the file system's or libjpeg's message.
  std::optional<std::string> LoadFromFile(const std::string& path);
  // Reads the header of a JPEG file held in memory, which must outlive the decoder.
  std::optional<std::string> LoadFromMemory(const std::uint8_t* data, std::size_t size);
  // The photo's size as it stands upright, once loaded.
  int Width() const;
  int Height() const;
  // Decodes the loaded photo upright at the smallest DCT scale whose size is at least
  // minWidth x minHeight. On failure, libjpeg's message; pixels is then empty.
  std::optional<std::string> Decode(int minWidth, int minHeight, TPreviewPixels& pixels);

 private:
  std::unique_ptr<TPreviewJpegState> state_;
};

}  // namespace lv
