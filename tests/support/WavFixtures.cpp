/*
 * Assembles WAV images in memory and derives damaged ones by overwriting bytes, cutting the end or
 * declaring false sizes. A format body from WavFormat or WavFormatExtensible becomes a chunk
 * through Fmt, ramp samples become one through Data, and RiffWave joins the chunks under a RIFF
 * header. CraftedWavs combines these helpers into its table; the offsets it passes to Damaged fit
 * only the layout that Good returns.
 */
#include "tests/support/WavFixtures.h"

#include "showfile/ShowFile.h"

namespace lv::fixtures {

namespace {

void Append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

Bytes U16(std::uint16_t value) {
  Bytes bytes(2);
  show::PutU16(bytes.data(), value);
  return bytes;
}

Bytes U32(std::uint32_t value) {
  Bytes bytes(4);
  show::PutU32(bytes.data(), value);
  return bytes;
}

Bytes Id(const std::string& id) {
  return Bytes(id.begin(), id.end());
}

// count bytes of a rising ramp, as samples of any width.
Bytes Samples(std::size_t count) {
  Bytes bytes(count);
  // The cast wraps the ramp at 256: index 51 gives 255, index 52 gives 4.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 5);
  return bytes;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint32_t kRate = 8000;

WavChunk Fmt(Bytes body) {
  return WavChunk{"fmt ", std::move(body)};
}
WavChunk Data(std::size_t bytes) {
  return WavChunk{"data", Samples(bytes)};
}
const WavChunk kFmt16 = Fmt(WavFormat(kPcm, 1, kRate, 16));
// The body is 15 bytes, an odd length, so RiffWave has to add a pad byte before whatever chunk
// follows.
const WavChunk kList{"LIST",
                     Bytes{'I', 'N', 'F', 'O', 'I', 'C', 'M', 'T', 3, 0, 0, 0, 'a', 'b', 'c'}};

// 844 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header and 800 of samples, which are
// 400 mono frames.
Bytes Good() {
  return RiffWave({kFmt16, Data(800)});
}

// Size fields keep their old values, so they claim more than is left. by must not exceed the
// image's size, or the subtraction wraps round.
Bytes Cut(Bytes image, std::size_t by) {
  image.resize(image.size() - by);
  return image;
}

// Overwrites in place, so the length stays 844 and at plus the length of with must not go beyond
// it.
Bytes Damaged(std::size_t at, const Bytes& with) {
  Bytes image = Good();
  std::copy(with.begin(), with.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
  return image;
}

// The data chunk comes last, so a reader meets all count empty chunks, 8 bytes each, before it
// finds any samples.
std::vector<WavChunk> ManyChunks(std::size_t count) {
  std::vector<WavChunk> chunks(count, WavChunk{"junk", {}});
  chunks.insert(chunks.begin(), kFmt16);
  chunks.push_back(Data(2));
  return chunks;
}

}  // namespace

Bytes WavFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  // Bits are divided first, in whole bytes: 6 channels of 16 bits give 12, but 12-bit mono gives 1
  // and 4-bit mono gives 0, which makes the byte rate 0 too.
  const auto align = static_cast<std::uint16_t>(channels * (bits / 8));
  Bytes body = U16(tag);
  // The order is the one on disk, which puts the block align at offset 12 of the body; the
  // BlockAlignWrong entry relies on that.
  for (const Bytes& field : {U16(channels), U32(rate), U32(rate * align), U16(align), U16(bits)})
    Append(body, field);
  return body;
}

Bytes WavFormatExtensible(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits) {
  Bytes body = WavFormat(0xFFFE, channels, rate, bits);
  // 22 counts the bytes after it: 2 for the valid bits, 4 for the channel mask and 16 for the
  // sub-format, of which subTag is the first 2.
  for (const Bytes& field : {U16(22), U16(bits), U32(0), U16(subTag)}) Append(body, field);
  Append(body,
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  return body;
}

Bytes RiffWave(const std::vector<WavChunk>& chunks, std::optional<std::uint32_t> riffSize) {
  Bytes body = Id("WAVE");
  for (const WavChunk& chunk : chunks) {
    Append(body, Id(chunk.Id));
    // A DeclaredSize changes this field alone; the body is still written at its true length.
    Append(body, U32(chunk.DeclaredSize.value_or(static_cast<std::uint32_t>(chunk.Body.size()))));
    Append(body, chunk.Body);
    // The pad follows the true length and is left out of the chunk's own size, but the RIFF size
    // below includes it.
    if (chunk.Body.size() % 2 != 0) body.push_back(0);
  }
  Bytes image = Id("RIFF");
  // body already starts with "WAVE", so this is the image's length less 8: 836 for the 844 bytes
  // of Good().
  Append(image, U32(riffSize.value_or(static_cast<std::uint32_t>(body.size()))));
  Append(image, body);
  return image;
}

std::vector<CraftedWav> CraftedWavs() {
  // In Good(): RIFF header 0-11, fmt chunk 12-35, data chunk header 36-43, samples 44-843.
  constexpr std::size_t kFmtId = 12, kDataId = 36, kDataSize = 40, kRiffSize = 4;
  // Cuts count from the end of these 844 bytes: 800 + 3 leaves 41, which is 5 bytes of the data
  // header, and 800 + 8 + 10 leaves 26, which is 6 bytes of the fmt body.
  const Bytes good = Good();
  return {
      // Playable, both runtimes.
      {"Pcm16Mono", good, true},
      {"Pcm8Stereo", RiffWave({Fmt(WavFormat(kPcm, 2, 11025, 8)), Data(64)}), true},
      {"Pcm24Mono", RiffWave({Fmt(WavFormat(kPcm, 1, 44100, 24)), Data(96)}), true},
      {"Pcm32Stereo", RiffWave({Fmt(WavFormat(kPcm, 2, 48000, 32)), Data(128)}), true},
      {"Float32Mono", RiffWave({Fmt(WavFormat(kFloat, 1, 22050, 32)), Data(64)}), true},
      {"ExtensiblePcm6Channels",
       RiffWave({Fmt(WavFormatExtensible(kPcm, 6, 48000, 16)), Data(120)}), true},
      {"ExtensibleFloatStereo",
       RiffWave({Fmt(WavFormatExtensible(kFloat, 2, 44100, 32)), Data(64)}), true},
      {"OddChunkBeforeTheData", RiffWave({kList, kFmt16, Data(40)}), true},
      {"ListChunkAfterTheData", RiffWave({kFmt16, Data(40), kList}), true},
      {"OddDataChunkLastWithoutItsPad",
       [] {
         Bytes image = Cut(RiffWave({Fmt(WavFormat(kPcm, 1, kRate, 8)), Data(41)}), 1);
         // Cutting the pad leaves 85 bytes while the RIFF size still says 78, one too many; it
         // becomes 77, so the absent pad is the only oddity.
         show::PutU32(image.data() + 4, static_cast<std::uint32_t>(image.size() - 8));
         return image;
       }(),
       true},
      {"BytesAfterTheRiffChunk",
       [&] {
         Bytes image = good;
         // The RIFF size stays 836, which puts these 100 bytes outside the RIFF chunk.
         image.insert(image.end(), 100, 0xEE);
         return image;
       }(),
       true},
      // Not a WAV at all.
      {"NothingButAHeader", Bytes(good.begin(), good.begin() + 8), false},
      {"AJpeg", MakeJpeg(16, 16, {1, 2, 3}), false},
      {"RiffButNotWave", Damaged(8, Id("AVI ")), false},
      // Damaged chunk ids.
      {"DamagedDataId", Damaged(kDataId, Id("dat\x01")), false},
      {"DamagedFmtId", Damaged(kFmtId, Bytes{'f', 'm', 't', 0}), false},
      {"DataBeforeFmt", RiffWave({Data(40), kFmt16}), false},
      // Sizes past the end, cut files.
      {"DataSizePastTheEnd", Damaged(kDataSize, U32(801)), false},
      {"DataSizeHuge", Damaged(kDataSize, U32(0xFFFFFFF0u)), false},
      {"ChunkBeforeTheDataPastTheEnd",
       RiffWave({kFmt16, WavChunk{"LIST", Bytes(8, 'x'), 0x7FFFFFFF}, Data(40)}), false},
      {"RiffSizePastTheEnd", Damaged(kRiffSize, U32(static_cast<std::uint32_t>(good.size()))),
       false},
      {"CutInTheSamples", Cut(good, 1), false},
      {"CutInTheDataHeader", Cut(good, 800 + 3), false},
      {"CutInTheFmtChunk", Cut(good, 800 + 8 + 10), false},
      // Formats neither runtime plays, or not both.
      {"FmtChunkTooShort", RiffWave({Fmt(Bytes(14, 1)), Data(40)}), false},
      {"AdpcmSamples", RiffWave({Fmt(WavFormat(2, 1, kRate, 4)), Data(40)}), false},
      {"Pcm12Bit", RiffWave({Fmt(WavFormat(kPcm, 1, kRate, 12)), Data(40)}), false},
      {"Float64", RiffWave({Fmt(WavFormat(kFloat, 1, kRate, 64)), Data(64)}), false},
      {"ThreePlainChannels", RiffWave({Fmt(WavFormat(kPcm, 3, kRate, 16)), Data(60)}), false},
      {"NineExtensibleChannels", RiffWave({Fmt(WavFormatExtensible(kPcm, 9, kRate, 16)), Data(72)}),
       false},
      {"NoChannels", RiffWave({Fmt(WavFormat(kPcm, 0, kRate, 16)), Data(40)}), false},
      {"RateZero", RiffWave({Fmt(WavFormat(kPcm, 1, 0, 16)), Data(40)}), false},
      {"RateTooHigh", RiffWave({Fmt(WavFormat(kPcm, 1, 1000000, 16)), Data(40)}), false},
      {"BlockAlignWrong", Damaged(kFmtId + 8 + 12, U16(3)), false},
      {"ExtensibleUnknownSubFormat",
       [] {
         Bytes fmt = WavFormatExtensible(kPcm, 2, kRate, 16);
         // Only the last sub-format byte changes; subTag still says PCM, so a reader has to
         // compare the whole sub-format to refuse this one.
         fmt.back() ^= 0xFF;
         return RiffWave({Fmt(fmt), Data(40)});
       }(),
       false},
      {"ExtensibleTooShort",
       RiffWave({Fmt(Cut(WavFormatExtensible(kPcm, 2, kRate, 16), 16)), Data(40)}), false},
      {"NoSamples", RiffWave({kFmt16, Data(0)}), false},
      {"LessThanOneFrame", RiffWave({Fmt(WavFormat(kPcm, 2, kRate, 16)), Data(2)}), false},
      {"TooManyChunks", RiffWave(ManyChunks(10000)), false},
  };
}

}  // namespace lv::fixtures
