// A JPEG file that libjpeg reads through its source manager a bufferful at a time, from
// wherever the bytes are (a range of the show file, memory): the file's bytes are never held
// whole, whatever its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace lv::jpeg {

// The file's bytes, read on demand.
struct TByteSource {
  // Fills `into` with exactly `count` bytes from `position` (within Size); false when the
  // bytes cannot be read.
  bool (*Read)(void* context, std::uint64_t position, std::uint8_t* into,
               std::size_t count) = nullptr;
  void* Context = nullptr;
  std::uint64_t Size = 0;
};

// A file held whole in memory.
TByteSource MemorySource(const std::uint8_t* data, std::size_t size);

// libjpeg's source manager over a TByteSource. Past the file's end it hands libjpeg an end of
// image marker with a warning, as libjpeg's own managers do, so a truncated photo decodes as
// far as it goes; a read that fails is an error.
class TSourceReader {
 public:
  // Becomes cinfo's source; the bytes must stay readable until the decode ends.
  void Attach(jpeg_decompress_struct& cinfo, const TByteSource& bytes);

 private:
  static TSourceReader& Of(j_decompress_ptr cinfo);
  static boolean Fill(j_decompress_ptr cinfo);
  static void Skip(j_decompress_ptr cinfo, long count);

  jpeg_source_mgr manager_{};  // first: libjpeg's pointer to it is a pointer to this reader
  TByteSource bytes_;
  std::uint64_t next_ = 0;  // the position of the next byte to read
  std::vector<std::uint8_t> buffer_;
};

}  // namespace lv::jpeg
