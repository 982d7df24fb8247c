// WAV images built chunk by chunk, and the table of crafted ones that the sound check, the
// builder, both runtimes and the fuzz seeds share: good ones of every playable kind and ones
// damaged the ways a file picked as a sound can be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Fixtures.h"

namespace lv::fixtures {

struct WavChunk {
  std::string Id;  // four characters
  Bytes Body;
  std::optional<std::uint32_t> DeclaredSize = {};  // the size field, when it is to lie
};

// The body of a plain fmt chunk (16 bytes): the block align is one sample frame.
Bytes WavFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);
// The body of a WAVE_FORMAT_EXTENSIBLE fmt chunk (40 bytes) whose sub-format is subTag.
Bytes WavFormatExtensible(std::uint16_t subTag, std::uint16_t channels, std::uint32_t rate,
                          std::uint16_t bits);
// "RIFF", its size (the chunks' true length unless riffSize says otherwise), "WAVE", then
// the chunks, each odd one followed by its pad byte.
Bytes RiffWave(const std::vector<WavChunk>& chunks,
               std::optional<std::uint32_t> riffSize = std::nullopt);

struct CraftedWav {
  std::string Name;
  Bytes Image;
  bool Playable;
};

// The table: every entry's name is a valid test name.
std::vector<CraftedWav> CraftedWavs();

}  // namespace lv::fixtures
