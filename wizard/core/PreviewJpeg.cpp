/*
 * Feeds a file stream or a memory buffer to one JPEG session, whose header then supplies the size
 * and orientation that Width, Height and Decode work from. A load must therefore succeed before
 * those are called. The state object holds the session and the stream together, so an opened file
 * stays open until the decoder is destroyed. Failures come back as text, and nothing means
 * success.
 */
#include "wizard/core/PreviewJpeg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include "jpeg/JpegSession.h"
#include "platform/ErrorText.h"
#include "platform/Files.h"

namespace lv {

struct TPreviewJpegState {
  explicit TPreviewJpegState(std::atomic<bool>* stop)
      : session(StopCheck(stop), {jpeg::TBounds{}.MaxPixels, kPreviewMaxMemory, kPreviewMaxScans}) {
  }

  // Adapts the flag to the session's pair of plain function and void pointer. A null stop gives an
  // empty check, so the lambda never dereferences null.
  static jpeg::TStopCheck StopCheck(std::atomic<bool>* stop) {
    if (stop == nullptr) return {};
    return {[](void* flag) { return static_cast<std::atomic<bool>*>(flag)->load(); }, stop};
  }

  jpeg::TSession session;
  std::FILE* file = nullptr;

  // This body runs before the members are destroyed, so the stream closes while the session still
  // exists.
  ~TPreviewJpegState() {
    if (file != nullptr) std::fclose(file);
  }
};

namespace {

std::string CannotOpen(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}

// Opens a regular file for libjpeg's stream source. Opening does not wait for a writer of a
// FIFO; anything but a regular file is refused before a byte is read.
std::optional<std::string> OpenRegularFile(const std::string& path, std::FILE*& file) {
  const int fd = platform::OpenToRead(path);
  if (fd < 0) return CannotOpen(path, platform::ErrorText(errno));
  platform::FileInfo info;
  std::optional<std::string> refused;
  // Looks at the open descriptor, not the path, so the file judged is the one that will be read.
  if (!platform::LookAtOpen(fd, info)) {
    refused = platform::ErrorText(errno);
  } else if (info.Kind == platform::FileKind::Folder) {
    refused = platform::ErrorText(EISDIR);
  } else if (info.Kind != platform::FileKind::Regular) {
    refused = "It is not a regular file.";
  } else if ((file = platform::StreamOf(fd)) == nullptr) {
    refused = platform::ErrorText(errno);
  }
  if (!refused) return std::nullopt;
  // Each refusal leaves the descriptor with this function, also when no stream could be made from
  // it.
  platform::CloseFile(fd);
  return CannotOpen(path, *refused);
}

}  // namespace

TPreviewJpeg::TPreviewJpeg(std::atomic<bool>* stop)
    : state_(std::make_unique<TPreviewJpegState>(stop)) {}

TPreviewJpeg::~TPreviewJpeg() = default;

std::optional<std::string> TPreviewJpeg::LoadFromFile(const std::string& path) {
  if (auto error = OpenRegularFile(path, state_->file)) return error;
  if (!state_->session.Open(state_->file)) return state_->session.Message();
  return std::nullopt;
}

std::optional<std::string> TPreviewJpeg::LoadFromMemory(const std::uint8_t* data,
                                                        std::size_t size) {
  if (!state_->session.Open(jpeg::MemorySource(data, size))) return state_->session.Message();
  return std::nullopt;
}

int TPreviewJpeg::Width() const {
  return state_->session.ShownWidth();
}

int TPreviewJpeg::Height() const {
  return state_->session.ShownHeight();
}

std::optional<std::string> TPreviewJpeg::Decode(int minWidth, int minHeight,
                                                TPreviewPixels& pixels) {
  jpeg::TSession& session = state_->session;
  const bool turned = jpeg::Transposes(session.Orientation());
  // The scale is chosen in stored orientation, so a turned photo swaps the bounds: 300 x 200
  // upright asks for 200 x 300. Negative bounds become 0, since the cast would make them huge.
  const auto wantWidth = static_cast<unsigned>(std::max(turned ? minHeight : minWidth, 0));
  const auto wantHeight = static_cast<unsigned>(std::max(turned ? minWidth : minHeight, 0));
  bool decoded = false;
  try {
    // Four bytes a pixel, as a 32-bit 0xFFRRGGBB picture; greyscale photos come out grey.
    session.Info().out_color_space = JCS_EXT_BGRX;
    if (session.ChooseScale(wantWidth, wantHeight)) {
      const int width = static_cast<int>(session.Info().output_width);
      const int height = static_cast<int>(session.Info().output_height);
      pixels.Width = turned ? height : width;
      pixels.Height = turned ? width : height;
      // Starting with a size_t keeps the whole product out of int arithmetic.
      pixels.Bytes.assign(std::size_t{4} * width * height, 0);
      // The region is in stored orientation but the row stride follows the upright width: 400 x
      // 300 turned is 300 wide, 1200 bytes a row.
      decoded = session.DecodeTurned({0, 0, width, height},
                                     {pixels.Bytes.data(), std::ptrdiff_t{4} * pixels.Width, 4});
    }
  } catch (const std::bad_alloc&) {
    pixels = TPreviewPixels{};
    return "Out of memory";
  }
  if (decoded) return std::nullopt;
  // Reached when no scale could be chosen or decoding failed; a partly filled picture is dropped.
  pixels = TPreviewPixels{};
  return session.Message();
}

}  // namespace lv
