// BuildOrder over the largest show: 65,536 slides of 65,536 distinct photo paths, and the same
// slides using a few photos over and over. Target: under 100 ms for the distinct paths.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "builder/ShowBuilder.h"

namespace {

struct NoProgress : lv::BuildProgress {
  void SetStatus(const std::string&) override {}
  void SetBarMax(std::uint64_t) override {}
  void SetBarPosition(std::uint64_t) override {}
  void Pump() override {}
  bool CancelRequested() override { return false; }
};

// Paths as a photo library spells them: one long common folder, numbered file names.
lv::TPOrder Slides(std::size_t count, std::size_t distinct) {
  lv::TPOrder slides(count);
  char name[96];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "/home/someone/Pictures/Holidays 2024/Camera/IMG_%06zu.jpg",
                  i % distinct);
    slides[i].ImageFile = name;
  }
  return slides;
}

void BM_BuildOrder(benchmark::State& state) {
  const lv::TPOrder slides = Slides(lv::show::kMaxOrderEntries, state.range(0));
  NoProgress progress;
  lv::ShowBuilder builder(progress);
  for (auto _ : state) {
    builder.BuildOrder(slides);
    benchmark::DoNotOptimize(builder.Order().data());
  }
  state.counters["photos"] = static_cast<double>(builder.FPhotos().size());
}
BENCHMARK(BM_BuildOrder)->Arg(65536)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
