// One slide's load as the runtime does it, in a process of its own, so that bench_runtime
// times it the way it times djpeg: LoadPhoto of the whole file for a 1920 x 1080 screen.
// Usage: bench_slideload PHOTO [--fit]; exit code 0 when the photo was loaded.
#include <cstring>

#include "bench/PhotoAsShow.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool fit = argc == 3 && std::strcmp(argv[2], "--fit") == 0;
  std::uint32_t size = 0;
  lv::runtime::TShowState show = lv::bench::PhotoAsShow(argv[1], fit, size);
  return LoadPhoto(show, 0, size, lv::bench::kScreen) == lv::runtime::TLoadResult::Loaded ? 0 : 1;
}
