// The runtime's figures, each against a reference measured in the same run (see
// runtime-figures, which makes the photo and starts the private X server):
//   load     LoadPhoto of the photo against djpeg decoding the same file; target ratio <= 1.15
//   startup  exec of a one-slide show to its first slide on screen, against djpeg on the same
//            file; target difference < 150 ms
//   memory   peak resident memory while showing the last photo of a 500 MB show against a
//            show of that photo alone; target within 5 MB
// Usage: bench_runtime LUMIVANE_SCR PHOTO.jpg WORK_DIR
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Dib.h"
#include "Fixtures.h"
#include "Payload.h"
#include "Process.h"
#include "ShowHeader.h"
#include "XScreen.h"

namespace {

using lv::fixtures::Bytes;
using lv::fixtures::Rgb;
using lv::testing::Process;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr std::uint64_t kBigShowBytes = 500ull * 1000 * 1000;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

template <typename Step>
double MedianMs(Step step) {
  std::vector<double> times;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Clock::now();
    step();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[kRounds / 2];
}

double DjpegMs(const std::string& photo) {
  return MedianMs([&] {
    Process({"/usr/bin/djpeg", "-bmp", "-outfile", "/dev/null", photo})
        .Wait(std::chrono::minutes(1));
  });
}

// A show file: the runtime, the header, then the photo as the last photo's data; the photos
// before it are holes in a sparse file, which the runtime never reads.
void WriteShow(const std::string& path, const Bytes& runtime, const Bytes& photo,
               std::uint32_t photosBefore, std::uint32_t bytesBefore) {
  std::vector<std::uint32_t> sizes(photosBefore, photosBefore ? bytesBefore / photosBefore : 0);
  sizes.push_back(static_cast<std::uint32_t>(photo.size()));
  const lv::show::TOrder order{{static_cast<std::uint16_t>(photosBefore), 60, 0}};
  Bytes head = runtime;
  const Bytes header = lv::show::EncodeHeader({lv::show::kReservedValue, 0, sizes, order});
  head.insert(head.end(), header.begin(), header.end());
  lv::fixtures::WriteFile(path, head);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  std::uint64_t holes = 0;
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) holes += sizes[i];
  out.seekp(static_cast<std::streamoff>(head.size() + holes));
  out.write(reinterpret_cast<const char*>(photo.data()),
            static_cast<std::streamsize>(photo.size()));
  out.close();
  ::chmod(path.c_str(), 0755);
}

long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

struct ShowRun {
  double firstSlideMs = -1;
  long peakKb = -1;
};

// Starts a show and waits until the screen's centre shows the photo's centre pixel; then takes
// the peak resident memory and ends the show with a signal.
ShowRun RunShow(const lv::testing::XScreen& screen, const std::string& show, Rgb centre) {
  const int x = screen.Width() / 2, y = screen.Height() / 2;
  const auto matches = [&](Rgb c) {
    return std::abs(c.r - centre.r) <= 2 && std::abs(c.g - centre.g) <= 2 &&
           std::abs(c.b - centre.b) <= 2;
  };
  ShowRun run;
  const auto start = Clock::now();
  Process process({show});
  while (Clock::now() - start < std::chrono::seconds(30) && process.Running()) {
    if (matches(screen.Pixel(x, y))) {
      run.firstSlideMs = Milliseconds(Clock::now() - start);
      run.peakKb = PeakResidentKb(process.Pid());
      break;
    }
    ::usleep(500);
  }
  process.Signal(SIGTERM);
  process.Wait();
  while (matches(screen.Pixel(x, y)) && Clock::now() - start < std::chrono::seconds(40))
    ::usleep(1000);  // the window has gone
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_runtime LUMIVANE_SCR PHOTO.jpg WORK_DIR\n");
    return 2;
  }
  // Every slide image gets fresh pages, as the runtime's first slide does: without this the
  // allocator would keep the pages of the previous round's image.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const std::string runtimePath = argv[1], photoPath = argv[2], work = argv[3];
  const Bytes runtime = lv::fixtures::ReadFile(runtimePath);
  const Bytes photo = lv::fixtures::ReadFile(photoPath);

  // Per-slide load.
  lv::runtime::TShowState state;
  state.File = lv::runtime::ShowFileReader(photoPath);
  const auto size = static_cast<std::uint32_t>(photo.size());
  bool loaded = true;
  const lv::runtime::TScreenSize screenSize{1920, 1080};
  const double loadMs = MedianMs([&] {
    loaded = loaded && LoadPhoto(state, 0, size, screenSize) == lv::runtime::TLoadResult::Loaded;
  });
  if (!loaded) {
    std::fprintf(stderr, "bench_runtime: LoadPhoto failed on %s\n", photoPath.c_str());
    return 1;
  }
  const double djpegMs = DjpegMs(photoPath);
  const auto info = lv::runtime::dib::ReadInfoHeader(state.ImageHeader.data());
  std::printf("photo            %d x %d, %zu bytes\n", info.Width, info.Height, photo.size());
  std::printf("load             LoadPhoto %.1f ms, djpeg %.1f ms: ratio %.2f (target <= 1.15)\n",
              loadMs, djpegMs, loadMs / djpegMs);

  // The photo pixel that lands on the screen's centre, as the runtime decodes it.
  const lv::testing::XScreen screen;
  if (!screen.Connected()) {
    std::fprintf(stderr, "bench_runtime: no X server (run it through bench/runtime-figures)\n");
    return 1;
  }
  const int px = screen.Width() / 2 - lv::runtime::CentredStart(screen.Width(), info.Width);
  const int py = screen.Height() / 2 - lv::runtime::CentredStart(screen.Height(), info.Height);
  const std::size_t stride = lv::runtime::dib::RowStride(info.Width, 24);
  const std::uint8_t* bgr =
      state.ImageBits.data() + static_cast<std::size_t>(info.Height - 1 - py) * stride + 3 * px;
  const Rgb centre{bgr[2], bgr[1], bgr[0]};

  const std::string single = work + "/single.scr", big = work + "/big.scr";
  WriteShow(single, runtime, photo, 0, 0);
  const std::uint32_t photosBefore = 499;
  WriteShow(big, runtime, photo, photosBefore,
            static_cast<std::uint32_t>(kBigShowBytes - runtime.size() - photo.size()));

  // Start-up.
  std::vector<double> starts;
  for (int i = 0; i < kRounds; ++i) starts.push_back(RunShow(screen, single, centre).firstSlideMs);
  std::sort(starts.begin(), starts.end());
  const double startMs = starts[kRounds / 2];
  const double djpegAgainMs = DjpegMs(photoPath);
  std::printf(
      "startup          first slide %.1f ms, djpeg %.1f ms: difference %.1f ms "
      "(target < 150)\n",
      startMs, djpegAgainMs, startMs - djpegAgainMs);

  // Memory.
  struct stat bigStatus {};
  ::stat(big.c_str(), &bigStatus);
  const ShowRun alone = RunShow(screen, single, centre);
  const ShowRun inBig = RunShow(screen, big, centre);
  std::printf(
      "memory           show of %lld bytes %.1f MB, the photo alone %.1f MB: "
      "difference %.1f MB (target within 5)\n",
      static_cast<long long>(bigStatus.st_size), inBig.peakKb / 1024.0, alone.peakKb / 1024.0,
      (inBig.peakKb - alone.peakKb) / 1024.0);
  return starts.front() < 0 || alone.peakKb < 0 || inBig.peakKb < 0 ? 1 : 0;
}
