#include "Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

#include "Dib.h"

namespace lv::runtime {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// decode step. Nothing with a destructor lives between the setjmp and the jump.
struct TDecoder {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errorManager{};
  std::jmp_buf failure{};
  TSlideImage* image = nullptr;
  std::vector<JSAMPROW> rows;
};

void FailDecode(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TDecoder*>(cinfo->client_data)->failure, 1);
}

// The runtime shows no messages: libjpeg's warnings are dropped.
void DropMessage(j_common_ptr) {}

// Fills decoder->image; every container is reached through decoder, so none is a local of the
// function that calls setjmp.
bool DecodeSteps(TDecoder* decoder, const std::uint8_t* data, std::size_t size,
                 bool reduceColours) {
  jpeg_decompress_struct* cinfo = &decoder->cinfo;
  if (setjmp(decoder->failure)) return false;

  // 1. Read the header from the memory source.
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);

  // 2. Choose the output: full size, accurate IDCT, fancy upsampling, block smoothing; one
  //    byte per pixel with a colour map where colours are reduced, else BGR as in a 24-bit
  //    device-independent bitmap.
  const bool greyscale = cinfo->jpeg_color_space == JCS_GRAYSCALE;
  cinfo->scale_num = 1;
  cinfo->scale_denom = 1;
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->do_fancy_upsampling = TRUE;
  cinfo->do_block_smoothing = TRUE;
  cinfo->buffered_image = FALSE;
  if (greyscale || reduceColours) {
    // libjpeg's two-pass quantiser handles three-component output; a greyscale photo keeps
    // one component and libjpeg reduces it to evenly spaced grey levels instead.
    cinfo->out_color_space = greyscale ? JCS_GRAYSCALE : JCS_RGB;
    cinfo->quantize_colors = TRUE;
    cinfo->two_pass_quantize = TRUE;
    cinfo->dither_mode = JDITHER_FS;
    cinfo->desired_number_of_colors = kReducedColours;
  } else {
    cinfo->out_color_space = JCS_EXT_BGR;
  }

  // 3. Start: with two-pass quantisation this reads the whole photo once to choose colours.
  jpeg_start_decompress(cinfo);
  const bool mapped = cinfo->quantize_colors;
  const int colours = mapped ? cinfo->actual_number_of_colors : 0;
  const dib::TDibInfo info{static_cast<std::int32_t>(cinfo->output_width),
                           static_cast<std::int32_t>(cinfo->output_height),
                           static_cast<std::uint16_t>(mapped ? 8 : 24),
                           static_cast<std::uint32_t>(colours)};
  const std::size_t stride = dib::RowStride(cinfo->output_width, info.BitCount);
  const std::size_t height = cinfo->output_height;

  // 4. The header, with the colour map copied as RGB values before libjpeg frees it.
  TSlideImage& image = *decoder->image;
  image.Header.assign(dib::kInfoHeaderSize + dib::kRgbQuadSize * colours, 0);
  dib::WriteInfoHeader(image.Header.data(), info, static_cast<std::uint32_t>(stride * height));
  const bool greyMap = cinfo->out_color_components == 1;
  for (int i = 0; i < colours; ++i) {
    std::uint8_t* quad = image.Header.data() + dib::kInfoHeaderSize + dib::kRgbQuadSize * i;
    quad[0] = cinfo->colormap[greyMap ? 0 : 2][i];  // blue
    quad[1] = cinfo->colormap[greyMap ? 0 : 1][i];  // green
    quad[2] = cinfo->colormap[0][i];                // red
  }

  // 5. Decode every row straight into its bottom-up place.
  image.Bits.assign(stride * height, 0);
  decoder->rows.resize(height);
  for (std::size_t y = 0; y < height; ++y)
    decoder->rows[y] = image.Bits.data() + (height - 1 - y) * stride;
  while (cinfo->output_scanline < cinfo->output_height) {
    jpeg_read_scanlines(cinfo, decoder->rows.data() + cinfo->output_scanline,
                        cinfo->output_height - cinfo->output_scanline);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, bool reduceColours,
                TSlideImage& image) {
  TDecoder decoder;
  decoder.image = &image;
  decoder.cinfo.err = jpeg_std_error(&decoder.errorManager);
  decoder.errorManager.error_exit = FailDecode;
  decoder.errorManager.output_message = DropMessage;
  decoder.cinfo.client_data = &decoder;
  bool decoded = false;
  try {
    decoded = DecodeSteps(&decoder, data, size, reduceColours);
  } catch (const std::bad_alloc&) {
    decoded = false;
  }
  jpeg_destroy_decompress(&decoder.cinfo);  // safe also when creation failed
  if (!decoded) image = TSlideImage{};
  return decoded;
}

}  // namespace lv::runtime
