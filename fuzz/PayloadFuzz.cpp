// Fuzzes the payload reader together with the window procedure: the input is a payload, put
// right after a stand-in head in an in-memory show file; the window is created (reading the
// payload), then a few ticks of the timer each load a photo and paint it on a fake screen.
// Bit 7 of Reserved, which the reader ignores, puts the fake screen at 8 bits per pixel, so
// the reduced-colour path is fuzzed as well. The structure-aware mutator (PayloadMutator.h)
// changes the header's fields, cuts the payload short and extends it.
#include <cstddef>
#include <cstdint>
#include <random>

#include "fuzz/FuzzSupport.h"
#include "fuzz/PayloadMutator.h"
#include "tests/unit/RuntimeSupport.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace lv;

constexpr std::uint8_t kHead[16] = {0x7F, 'E', 'L', 'F'};
constexpr int kTicks = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::MemoryFile file;
  file.Write(kHead, sizeof kHead, data, size);

  testing::FakeScreen screen;
  screen.size = {64, 48};
  screen.depth = size > 0 && (data[0] & 0x80) != 0 ? 8 : 24;
  testing::FakeSound sound;
  runtime::TScreenSaver saver{screen, sound, {}, {}};
  saver.Show.File = runtime::ShowFileReader(file.Path());
  saver.Show.PayloadOffset = sizeof kHead;
  saver.Show.DisplayDepth = screen.depth;

  if (!runtime::ScreenSaverWndProc(saver, runtime::Message{runtime::MessageKind::Create})) return 0;
  for (int tick = 0; tick < kTicks; ++tick) {
    if (!testing::Pump(saver, screen)) return 0;
    screen.ElapseTimer();
  }
  screen.queue.push_back(runtime::Message{runtime::MessageKind::KeyDown});
  testing::Pump(saver, screen);
  return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  return fuzzing::MutatePayload(data, size, maxSize, random, LLVMFuzzerMutate);
}
