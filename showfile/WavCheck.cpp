/*
 * Decides whether a WAV sound can be played and, if so, in what format and where its samples lie.
 * CheckWav walks the RIFF chunks through a read callback, keeps the start of the first fmt chunk
 * and ends at the first data chunk, where ReadFormat judges the kept bytes. The fmt chunk must
 * therefore come before the data, and chunks after the data are not looked at. A sound held in
 * memory takes the same walk through a reader over its bytes.
 */
#include "showfile/WavCheck.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace lv::show {

namespace {

constexpr std::size_t kChunkHeaderSize = 8;  // id, then the size of what follows
constexpr std::size_t kRiffHeaderSize = 12;  // "RIFF", size, "WAVE"
// SDL_LoadWAV gives up after this many chunks; so does the check, before the data chunk.
constexpr std::uint32_t kMaxChunks = 10000;

// The fields of the fmt chunk that matter here, by their position in it.
constexpr std::size_t kFmtPlainSize = 16;
// The 16 plain bytes, the 2-byte extra size and the 22 extra bytes that it has to announce.
constexpr std::size_t kFmtExtensibleSize = 40;
constexpr std::size_t kFmtExtraSizeAt = 16;
constexpr std::size_t kFmtValidBitsAt = 18;
constexpr std::size_t kFmtSubFormatAt = 24;
constexpr std::uint16_t kExtraSizeExtensible = 22;

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUID of an extensible format after its first two bytes, which hold the
// plain format's tag: {0000xxxx-0000-0010-8000-00AA00389B71} as stored.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

constexpr std::uint16_t kMaxPlainChannels = 2;
constexpr std::uint16_t kMaxExtensibleChannels = 8;
constexpr std::uint32_t kMinSampleRate = 1000;
constexpr std::uint32_t kMaxSampleRate = 384000;

bool IsId(const std::uint8_t* at, const char* id) {
  return std::memcmp(at, id, 4) == 0;
}

// The bytes in hexadecimal, in the order given.
std::string Hex(std::initializer_list<std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// A chunk's id as the user can read it: the four letters, or their codes when not letters.
std::string ChunkName(const std::uint8_t* id) {
  // One byte outside printable ASCII turns the whole id into codes, so a message holds no control
  // characters: the bytes 00 01 41 42 give "chunk 00014142".
  if (std::all_of(id, id + 4, [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; })) {
    std::string name(1, '"');
    name.append(id, id + 4);
    return name.append("\" chunk");
  }
  return "chunk " + Hex({id[0], id[1], id[2], id[3]});
}

WavCheck Refused(std::string problem) {
  return WavCheck{std::move(problem), {}};
}

// Reads the format of a fmt chunk of `length` bytes whose first bytes are `fmt`; the problem,
// or nothing when both runtimes play it.
std::string ReadFormat(const Bytes& fmt, std::uint32_t length, WavLayout& layout) {
  // The length is the one the chunk declares, while fmt holds at most its first 40 bytes. From 16
  // on, the plain fields read below all lie within fmt.
  if (length < kFmtPlainSize) return "its fmt chunk is too short";
  std::uint16_t tag = GetU16(&fmt[0]);
  layout.Channels = GetU16(&fmt[2]);
  layout.SampleRate = GetU32(&fmt[4]);
  layout.BlockAlign = GetU16(&fmt[12]);
  layout.BitsPerSample = GetU16(&fmt[14]);
  const bool extensible = tag == kFormatExtensible;
  if (extensible) {
    // The length is tested first, since a plain 16-byte chunk has no extra size to read at byte
    // 16.
    if (length < kFmtExtensibleSize || GetU16(&fmt[kFmtExtraSizeAt]) < kExtraSizeExtensible)
      return "its extensible fmt chunk is too short";
    if (std::memcmp(&fmt[kFmtSubFormatAt + 2], kSubFormatTail, sizeof kSubFormatTail) != 0)
      return "its sample format is not PCM or IEEE float";
    // From here on tag is the plain format's, so the sample checks below serve both kinds of
    // chunk; extensible still decides the channel limit.
    tag = GetU16(&fmt[kFmtSubFormatAt]);
    // Fewer valid bits are fine, such as 20 in a 24-bit sample; BitsPerSample stays the size
    // stored in the file.
    if (GetU16(&fmt[kFmtValidBitsAt]) > layout.BitsPerSample)
      return "it claims more valid bits than its samples hold";
  }
  const std::uint16_t bits = layout.BitsPerSample;
  const std::string bitsText = "its " + std::to_string(bits) + "-bit ";
  if (tag == kFormatPcm) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
      return bitsText + "PCM samples cannot be played";
  } else if (tag == kFormatFloat) {
    if (bits != 32) return bitsText + "float samples cannot be played";
    layout.Float = true;
  } else {
    // High byte first, so tag 2 reads as 0x0002 and not in its stored order.
    return "its sample format 0x" +
           Hex({static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(tag)}) +
           " is not PCM or IEEE float";
  }
  const std::uint16_t maxChannels = extensible ? kMaxExtensibleChannels : kMaxPlainChannels;
  if (layout.Channels == 0 || layout.Channels > maxChannels) {
    return "it has " + std::to_string(layout.Channels) + " channels; 1 to " +
           std::to_string(maxChannels) + " can be played";
  }
  if (layout.SampleRate < kMinSampleRate || layout.SampleRate > kMaxSampleRate) {
    return "its sample rate of " + std::to_string(layout.SampleRate) +
           " Hz is outside 1000 to 384000 Hz";
  }
  // Bits is a multiple of 8 by now, so the division is exact: 16-bit stereo needs 2 x 2 = 4. With
  // at least one channel, an accepted block align is never 0.
  if (layout.BlockAlign != layout.Channels * (bits / 8))
    return "its block align of " + std::to_string(layout.BlockAlign) + " does not fit its samples";
  return {};
}

}  // namespace

WavCheck CheckWav(const ReadBytes& read, std::uint64_t size) {
  const auto riff = size < kRiffHeaderSize ? std::nullopt : read(0, kRiffHeaderSize);
  if (!riff || !IsId(riff->data(), "RIFF") || !IsId(riff->data() + 8, "WAVE"))
    return Refused("it is not a WAV file");
  // The stored size leaves out the id and the size field itself, so a file of 1044 bytes stores
  // 1036. The sum is made in 64 bits because a size near the 32-bit limit would wrap. Bytes after
  // the RIFF chunk are allowed and ignored.
  const std::uint64_t riffEnd = kChunkHeaderSize + std::uint64_t{GetU32(riff->data() + 4)};
  if (riffEnd > size)
    return Refused("it is cut short: its RIFF chunk runs past the end of the file");

  std::optional<Bytes> fmt;
  std::uint32_t fmtLength = 0;
  std::uint64_t position = kRiffHeaderSize;
  for (std::uint32_t chunks = 0; chunks < kMaxChunks; ++chunks) {
    // Fewer than 8 bytes left cannot hold another chunk header and count as the end of the chunks;
    // a failed read gets the same answer.
    const auto header =
        position + kChunkHeaderSize > riffEnd ? std::nullopt : read(position, kChunkHeaderSize);
    if (!header) return Refused(fmt ? "it has no data chunk" : "it has no fmt chunk");
    const std::uint8_t* id = header->data();
    const std::uint32_t length = GetU32(header->data() + 4);
    const std::uint64_t body = position + kChunkHeaderSize;
    if (body + length > riffEnd) {
      return Refused("its " + ChunkName(id) + " at byte " + std::to_string(position) +
                     (body + length > size ? " runs past the end of the file"
                                           : " runs past the end of its RIFF chunk"));
    }
    // Only the first fmt chunk counts: a later one matches neither branch and is skipped like an
    // unknown chunk.
    if (IsId(id, "fmt ") && !fmt) {
      // At most 40 bytes are fetched however long the chunk claims to be; fmtLength keeps the full
      // length for ReadFormat's tests.
      fmt = read(body, std::min<std::size_t>(length, kFmtExtensibleSize));
      fmtLength = length;
      if (!fmt) return Refused("its fmt chunk cannot be read");
    } else if (IsId(id, "data")) {
      if (!fmt) return Refused("it has no fmt chunk before its data chunk");
      WavCheck check;
      check.Problem = ReadFormat(*fmt, fmtLength, check.Layout);
      if (!check.Playable()) return check;
      // A block is one sample for each channel, so 3 bytes of 16-bit stereo hold none.
      if (length < check.Layout.BlockAlign) return Refused("it holds no samples");
      check.Layout.DataOffset = body;
      check.Layout.DataSize = length;
      return check;
    }
    // A body at 20 with length 5 puts the next chunk at 26. Where the last chunk lacks its padding
    // byte, position passes riffEnd and the walk ends there.
    position = body + length + (length & 1u);  // a chunk of odd size is padded to even
  }
  return Refused("it has more than " + std::to_string(kMaxChunks) + " chunks before its data");
}

WavCheck CheckWav(const std::uint8_t* image, std::size_t size) {
  return CheckWav(
      [image, size](std::uint64_t offset, std::size_t count) -> std::optional<Bytes> {
        // Comparing count with what is left avoids the sum offset + count, which could wrap. The
        // lambda only borrows image, which must stay valid until the call returns.
        if (offset > size || count > size - offset) return std::nullopt;
        return Bytes(image + offset, image + offset + count);
      },
      size);
}

}  // namespace lv::show
