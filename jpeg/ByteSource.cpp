/*
 * Feeds libjpeg from a read callback, one buffer at a time. Attach installs the reader as
 * cinfo.src; libjpeg then calls Fill when its buffer runs empty and Skip to pass over data, and
 * both find the reader again through Of. next_ is the file position just after the buffer's last
 * byte, so next_ and bytes_in_buffer must change together.
 */
#include "jpeg/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <jerror.h>

namespace lv::jpeg {

namespace {

// Bytes read per call: few calls, and the buffer stays small beside the decode's own.
constexpr std::size_t kBufferBytes = 64 << 10;
constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

}  // namespace

TByteSource MemorySource(const std::uint8_t* data, std::size_t size) {
  const auto read = [](void* context, std::uint64_t position, std::uint8_t* into,
                       std::size_t count) {
    std::memcpy(into, static_cast<const std::uint8_t*>(context) + position, count);
    return true;
  };
  // The cast only fits Context's type: the callback just reads. The data are not copied, so they
  // must outlive the source.
  return {read, const_cast<std::uint8_t*>(data), size};
}

void TSourceReader::Attach(jpeg_decompress_struct& cinfo, const TByteSource& bytes) {
  // Of casts the address of manager_ back to the reader, which holds only while the class has
  // standard layout and manager_ comes first.
  static_assert(std::is_standard_layout_v<TSourceReader>);
  bytes_ = bytes;
  next_ = 0;
  manager_.next_input_byte = nullptr;
  manager_.bytes_in_buffer = 0;
  manager_.init_source = [](j_decompress_ptr) {};
  manager_.fill_input_buffer = Fill;
  manager_.skip_input_data = Skip;
  manager_.resync_to_restart = jpeg_resync_to_restart;
  manager_.term_source = [](j_decompress_ptr) {};
  cinfo.src = &manager_;
}

TSourceReader& TSourceReader::Of(j_decompress_ptr cinfo) {
  return *reinterpret_cast<TSourceReader*>(cinfo->src);
}

boolean TSourceReader::Fill(j_decompress_ptr cinfo) {
  TSourceReader& reader = Of(cinfo);
  jpeg_source_mgr& manager = reader.manager_;
  if (reader.next_ >= reader.bytes_.Size) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // next_ stays put, so a further call hands out the marker again.
    manager.next_input_byte = kEndOfImage;
    manager.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }
  const auto count = static_cast<std::size_t>(
      std::min<std::uint64_t>(kBufferBytes, reader.bytes_.Size - reader.next_));
  reader.buffer_.resize(kBufferBytes);
  if (!reader.bytes_.Read(reader.bytes_.Context, reader.next_, reader.buffer_.data(), count))
    ERREXIT(cinfo, JERR_FILE_READ);
  reader.next_ += count;
  manager.next_input_byte = reader.buffer_.data();
  manager.bytes_in_buffer = count;
  return TRUE;
}

void TSourceReader::Skip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  TSourceReader& reader = Of(cinfo);
  jpeg_source_mgr& manager = reader.manager_;
  const auto skip = static_cast<std::uint64_t>(count);
  if (skip <= manager.bytes_in_buffer) {
    manager.next_input_byte += skip;
    manager.bytes_in_buffer -= static_cast<std::size_t>(skip);
    return;
  }
  // Beyond the buffer: the bytes in between are never read.
  const std::uint64_t beyond = skip - manager.bytes_in_buffer;
  // With 100 bytes buffered, a skip of 300 moves next_ by 200. It stops at Size, so the next Fill
  // reports the end.
  reader.next_ += std::min(beyond, reader.bytes_.Size - std::min(reader.next_, reader.bytes_.Size));
  manager.bytes_in_buffer = 0;
}

}  // namespace lv::jpeg
