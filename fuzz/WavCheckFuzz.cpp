// Fuzzes the sound check that the builder and both runtimes share. The image read through a
// reader that refuses reads outside it must get the same verdict as from memory, and a
// playable verdict must be safe to hand to the players: the samples lie within the image,
// and SDL_LoadWAV_RW takes the image from memory with the format and frames the check found.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "showfile/WavCheck.h"
#include "tests/support/SdlWav.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lv::show::WavCheck check = lv::show::CheckWav(data, size);
  const lv::show::WavCheck read = lv::show::CheckWav(
      [data, size](std::uint64_t offset, std::size_t count) -> std::optional<lv::show::Bytes> {
        Require(offset <= size && count <= size - offset);
        return lv::show::Bytes(data + offset, data + offset + count);
      },
      size);
  Require(read.Problem == check.Problem);
  if (!check.Playable()) return 0;

  const lv::show::WavLayout& layout = check.Layout;
  Require(layout.DataOffset <= size && layout.DataSize <= size - layout.DataOffset);
  Require(layout.BlockAlign != 0 && layout.DataSize >= layout.BlockAlign);

  const auto sdl = lv::fixtures::ReadWithSdl(data, size);
  Require(sdl.has_value());
  Require(sdl->Channels == layout.Channels);
  Require(sdl->SampleRate == static_cast<int>(layout.SampleRate));
  Require(sdl->Frames == layout.DataSize / layout.BlockAlign);
  return 0;
}
