#include "runtime/Jpeg.h"

#include <algorithm>
#include <new>

#include "runtime/AreaShrink.h"
#include "runtime/Dib.h"
#include "runtime/MonitorLayout.h"
#include "runtime/ShrinkThread.h"

namespace lv::runtime {

namespace {

// The slide image's pixels: BGR, one grey byte with a grey colour table, or one byte indexing
// the quantiser's colour table.
enum class TPixels { Bgr, Grey, Mapped };

// Starts the image: its header (without the colour table) and its rows.
void Allocate(TSlideImage& image, int width, int height, TPixels pixels) {
  const std::uint16_t bitCount = pixels == TPixels::Bgr ? 24 : 8;
  const std::size_t stride = dib::RowStride(static_cast<std::size_t>(width), bitCount);
  image.Header.assign(dib::kInfoHeaderSize, 0);
  dib::WriteInfoHeader(image.Header.data(), dib::TDibInfo{width, height, bitCount, 0},
                       static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  image.Bits.resize(stride * static_cast<std::size_t>(height));
  // Every pixel is decoded into place; only the padding at the rows' ends is set here.
  const std::size_t used = static_cast<std::size_t>(width) * (bitCount / 8);
  for (std::size_t row = 0; used < stride && row < static_cast<std::size_t>(height); ++row)
    std::fill_n(image.Bits.data() + row * stride + used, stride - used, 0);
}

// The image's rows as a picture: bottom-up, so the top row is the last in memory.
jpeg::TPicture Picture(TSlideImage& image) {
  const dib::TDibInfo info = dib::ReadInfoHeader(image.Header.data());
  const auto stride = static_cast<std::ptrdiff_t>(
      dib::RowStride(static_cast<std::size_t>(info.Width), info.BitCount));
  return {image.Bits.data() + stride * (info.Height - 1), -stride, info.BitCount / 8};
}

// Appends the colour table: all grey levels, or the quantiser's colours.
void AddColourTable(TSlideImage& image, TPixels pixels, const std::vector<jpeg::TRgb>& map) {
  if (pixels == TPixels::Bgr) return;
  std::vector<jpeg::TRgb> table = map;
  if (pixels == TPixels::Grey) {
    table.clear();
    for (int level = 0; level < 256; ++level) {
      const auto v = static_cast<std::uint8_t>(level);
      table.push_back({v, v, v});
    }
  }
  for (const jpeg::TRgb& colour : table) {
    image.Header.insert(image.Header.end(), {colour.B, colour.G, colour.R, 0});
  }
  dib::TDibInfo info = dib::ReadInfoHeader(image.Header.data());
  info.ColorsUsed = static_cast<std::uint32_t>(table.size());
  dib::WriteInfoHeader(image.Header.data(), info, show::GetU32(image.Header.data() + 20));
}

// The part of the upright photo that a screen shows with the photo centred on it, and the
// stored region of the photo that holds it.
jpeg::TRegion VisibleRegion(const jpeg::TSession& session, TScreenSize screen, TScreenSize& shown) {
  const int width = session.ShownWidth(), height = session.ShownHeight();
  shown = {std::min(width, screen.Width), std::min(height, screen.Height)};
  const int left = width > screen.Width ? -CentredStart(screen.Width, width) : 0;
  const int top = height > screen.Height ? -CentredStart(screen.Height, height) : 0;
  const jpeg_decompress_struct& cinfo = session.Info();
  const int w = static_cast<int>(cinfo.image_width), h = static_cast<int>(cinfo.image_height);
  const jpeg::TPos a = jpeg::Stored(session.Orientation(), w, h, {left, top});
  const jpeg::TPos b =
      jpeg::Stored(session.Orientation(), w, h, {left + shown.Width - 1, top + shown.Height - 1});
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(a.X - b.X) + 1, std::abs(a.Y - b.Y) + 1};
}

// Decodes the whole photo at the fastest scale that is not smaller than `fitted` (upright) and
// averages the rows down as they come, on a thread beside the decode, each finished row going
// straight to its place in the upright image.
bool DecodeFitted(jpeg::TSession& session, TScreenSize fitted, TPixels pixels, TSlideImage& image) {
  const bool turned = jpeg::Transposes(session.Orientation());
  const int storedWidth = turned ? fitted.Height : fitted.Width;
  const int storedHeight = turned ? fitted.Width : fitted.Height;
  if (!session.ChooseScale(static_cast<unsigned>(storedWidth), static_cast<unsigned>(storedHeight),
                           jpeg::TSession::TScales::Halvings))
    return false;
  const jpeg_decompress_struct& cinfo = session.Info();
  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  const int bytes = pixels == TPixels::Bgr ? 3 : 1;
  Allocate(image, fitted.Width, fitted.Height, pixels);
  const jpeg::TTurnedPlacement placement =
      jpeg::Placement(Picture(image), session.Orientation(), storedWidth, storedHeight,
                      {0, 0, storedWidth, storedHeight});
  TAreaShrink shrink(
      width, height, storedWidth, storedHeight, bytes,
      [](void* p, int row, const std::uint8_t* pixels) {
        static_cast<const jpeg::TTurnedPlacement*>(p)->Place(row, pixels);
      },
      const_cast<jpeg::TTurnedPlacement*>(&placement));
  TShrinkThread beside(shrink, static_cast<std::size_t>(width) * static_cast<std::size_t>(bytes));
  const auto addRow = [](void* p, int, const std::uint8_t* row) {
    static_cast<TShrinkThread*>(p)->AddRow(row);
  };
  if (!session.Decode({0, 0, width, height}, bytes, addRow, &beside)) return false;
  beside.Finish();
  return true;
}

// The decode's steps; false when the session failed.
bool DecodeSteps(jpeg::TSession& session, const jpeg::TByteSource& bytes,
                 const TSlideRequest& request, TSlideImage& image) {
  bool decoded = session.Open(bytes);
  if (decoded) {
    jpeg_decompress_struct& cinfo = session.Info();
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    const TScreenSize fitted =
        FitInside(session.ShownWidth(), session.ShownHeight(), request.Screen);
    const bool fit = request.FitToScreen && (fitted.Width != session.ShownWidth() ||
                                             fitted.Height != session.ShownHeight());
    // The output: the quantiser needs three-component or grey output of the whole photo.
    TPixels pixels = TPixels::Bgr;
    if (request.ReduceColours && !session.IsCmyk() && !fit) {
      pixels = TPixels::Mapped;
    } else if (grey && !request.ReduceColours) {
      pixels = TPixels::Grey;
    }
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    cinfo.do_block_smoothing = TRUE;
    cinfo.buffered_image = FALSE;
    cinfo.out_color_space = pixels == TPixels::Bgr ? JCS_EXT_BGR : grey ? JCS_GRAYSCALE : JCS_RGB;
    if (pixels == TPixels::Mapped) {
      cinfo.quantize_colors = TRUE;
      cinfo.two_pass_quantize = TRUE;
      cinfo.dither_mode = JDITHER_FS;
      cinfo.desired_number_of_colors = kReducedColours;
    }
    if (fit) {
      decoded = DecodeFitted(session, fitted, pixels, image);
    } else {
      decoded = session.ChooseScale(cinfo.image_width, cinfo.image_height);
      TScreenSize shown;
      const jpeg::TRegion region = VisibleRegion(session, request.Screen, shown);
      if (decoded) {
        Allocate(image, shown.Width, shown.Height, pixels);
        decoded = session.DecodeTurned(region, Picture(image));
      }
    }
    if (decoded) AddColourTable(image, pixels, session.ColourMap());
  }
  return decoded;
}

}  // namespace

TDecodeResult DecodeJpeg(const jpeg::TByteSource& bytes, const TSlideRequest& request,
                         TSlideImage& image) {
  jpeg::TSession session(request.Stop);
  bool decoded = false;
  try {
    decoded = DecodeSteps(session, bytes, request, image);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  if (decoded) return TDecodeResult::Decoded;
  image = TSlideImage{};
  return session.Interrupted() ? TDecodeResult::Interrupted : TDecodeResult::Failed;
}

TDecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, const TSlideRequest& request,
                         TSlideImage& image) {
  return DecodeJpeg(jpeg::MemorySource(data, size), request, image);
}

}  // namespace lv::runtime
