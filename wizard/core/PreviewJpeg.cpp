#include "PreviewJpeg.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

namespace lv {

// libjpeg reports an error by calling error_exit, which must not return: it keeps the message
// and jumps back to the step that was running. Everything that step touches is reached
// through the state, so no object with a destructor lives between the setjmp and the jump.
struct TPreviewJpegState {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  std::jmp_buf failure{};
  char message[JMSG_LENGTH_MAX] = {};
  std::vector<std::uint8_t> file;
  std::vector<JSAMPROW> rows;
};

namespace {

using TState = TPreviewJpegState;

void KeepMessageAndFail(j_common_ptr cinfo) {
  auto* state = static_cast<TState*>(cinfo->client_data);
  (*cinfo->err->format_message)(cinfo, state->message);
  std::longjmp(state->failure, 1);
}

// Warnings (a truncated file, say) leave what could be decoded; the wizard keeps no log.
void DropMessage(j_common_ptr) {}

bool ReadHeaderSteps(TState* state) {
  if (setjmp(state->failure)) return false;
  jpeg_create_decompress(&state->cinfo);
  jpeg_mem_src(&state->cinfo, state->file.data(), static_cast<unsigned long>(state->file.size()));
  jpeg_read_header(&state->cinfo, TRUE);
  return true;
}

bool DecodeSteps(TState* state, unsigned minWidth, unsigned minHeight, TPreviewPixels* pixels) {
  if (setjmp(state->failure)) return false;
  jpeg_decompress_struct* cinfo = &state->cinfo;

  // 1. The smallest of the scales 1/8 .. 8/8 whose output is not below the wanted size.
  cinfo->scale_denom = 8;
  for (cinfo->scale_num = 1; cinfo->scale_num < 8; ++cinfo->scale_num) {
    jpeg_calc_output_dimensions(cinfo);
    if (cinfo->output_width >= minWidth && cinfo->output_height >= minHeight) break;
  }
  // 2. Four bytes a pixel, as a 32-bit 0xFFRRGGBB picture; greyscale photos come out grey.
  cinfo->out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(cinfo);

  // 3. Every row straight into its place.
  pixels->Width = static_cast<int>(cinfo->output_width);
  pixels->Height = static_cast<int>(cinfo->output_height);
  const std::size_t stride = std::size_t{cinfo->output_width} * 4;
  pixels->Bytes.assign(stride * cinfo->output_height, 0);
  state->rows.resize(cinfo->output_height);
  for (std::size_t y = 0; y < state->rows.size(); ++y)
    state->rows[y] = pixels->Bytes.data() + y * stride;
  while (cinfo->output_scanline < cinfo->output_height) {
    jpeg_read_scanlines(cinfo, state->rows.data() + cinfo->output_scanline,
                        cinfo->output_height - cinfo->output_scanline);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

// The whole file, read at once into a buffer of its size, or the file system's message.
std::optional<std::string> ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  bool read = file != nullptr && std::fseek(file, 0, SEEK_END) == 0;
  const long size = read ? std::ftell(file) : -1;
  read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (read) {
    out.resize(static_cast<std::size_t>(size));
    read = std::fread(out.data(), 1, out.size(), file) == out.size();
  }
  const int error = errno != 0 ? errno : EIO;  // a file that shrank while it was read
  if (file) std::fclose(file);
  if (read) return std::nullopt;
  return "Cannot open file \"" + path + "\". " + std::strerror(error);
}

}  // namespace

TPreviewJpeg::TPreviewJpeg() : state_(std::make_unique<TPreviewJpegState>()) {
  state_->cinfo.err = jpeg_std_error(&state_->errors);
  state_->errors.error_exit = KeepMessageAndFail;
  state_->errors.output_message = DropMessage;
  state_->cinfo.client_data = state_.get();
}

TPreviewJpeg::~TPreviewJpeg() {
  jpeg_destroy_decompress(&state_->cinfo);  // safe also when it was never created
}

std::optional<std::string> TPreviewJpeg::LoadFromFile(const std::string& path) {
  if (auto error = ReadWholeFile(path, state_->file)) return error;
  if (!ReadHeaderSteps(state_.get())) return std::string(state_->message);
  return std::nullopt;
}

int TPreviewJpeg::Width() const {
  return static_cast<int>(state_->cinfo.image_width);
}

int TPreviewJpeg::Height() const {
  return static_cast<int>(state_->cinfo.image_height);
}

std::optional<std::string> TPreviewJpeg::Decode(int minWidth, int minHeight,
                                                TPreviewPixels& pixels) {
  // Without a loaded header libjpeg itself reports the call as improper.
  bool decoded = false;
  try {
    decoded = DecodeSteps(state_.get(), static_cast<unsigned>(std::max(minWidth, 0)),
                          static_cast<unsigned>(std::max(minHeight, 0)), &pixels);
  } catch (const std::bad_alloc&) {
    std::snprintf(state_->message, sizeof state_->message, "Out of memory");
  }
  if (decoded) return std::nullopt;
  pixels = TPreviewPixels{};
  return std::string(state_->message);
}

}  // namespace lv
