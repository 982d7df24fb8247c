// The runtime's figures, each against references measured in the same run, in paired rounds
// (every command once per round, in turn), as medians and minimums. runtime-figures makes the
// photos and starts the private 1920 x 1080 X server.
//   load     one LoadPhoto for a 1920 x 1080 screen, in a process of its own (bench_slideload),
//            against
//            `djpeg -ppm -outfile /dev/null` (decode only) and `djpeg -bmp` on the same file
//   first    exec of a one-slide show to the photo's centre on screen, against feh showing the
//            same photo full-screen at its natural size (a tiny photo, 24 megapixels), and for
//            the fit against `djpeg -ppm` of the same photo
//   memory   peak resident memory of one-slide shows of 24 and 48 megapixels, at natural size
//            and fitted; and a 500 MB show against a show of its last photo alone
//   sound    a one-slide show with a 400 MB sound against the same show without it: the first
//            slide, and the peak resident memory once SDL's disk driver, writing into nothing
//            as fast as it can, has played the sound through
// Usage: bench_runtime LUMIVANE_SCR WORK_DIR [load|first|memory|sound]...  (default: all)
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/PhotoAsShow.h"
#include "runtime/Dib.h"
#include "runtime/Payload.h"
#include "showfile/ShowHeader.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Process.h"
#include "tests/support/WavFixtures.h"
#include "tests/support/XScreen.h"

namespace {

using lv::fixtures::Bytes;
using lv::fixtures::Rgb;
using lv::testing::Process;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 7;
using lv::bench::kScreen;
constexpr std::uint64_t kBigShowBytes = 500ull * 1000 * 1000;
constexpr std::uint32_t kBigSoundBytes = 400u * 1000 * 1000;
constexpr double kMegabyte = 1024.0 * 1024.0;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Stats {
  double median = 0, minimum = 0;
};

Stats Of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front()};
}

// Runs a command to its end with its output thrown away: the wall time and its peak memory.
struct Run {
  double ms = -1;
  long peakKb = -1;
};
Run RunTimed(const std::vector<std::string>& command) {
  Run run;
  const auto start = Clock::now();
  Process process(command);
  long peakKb = -1;
  if (process.WaitForEnd(&peakKb) == 0) {
    run.ms = Milliseconds(Clock::now() - start);
    run.peakKb = peakKb;
  }
  return run;
}

// Every command once per round, in turn; the times of each.
std::vector<Stats> Paired(const std::vector<std::vector<std::string>>& commands) {
  std::vector<std::vector<double>> times(commands.size());
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const Run run = RunTimed(commands[i]);
      if (run.ms < 0) {
        std::fprintf(stderr, "bench_runtime: %s failed\n", commands[i][0].c_str());
        std::exit(1);
      }
      times[i].push_back(run.ms);
    }
  }
  std::vector<Stats> stats;
  for (const auto& t : times) stats.push_back(Of(t));
  return stats;
}

std::string Verdict(double ratio, double target) {
  return ratio <= target ? "meets" : "MISSES";
}

// One LoadPhoto of the whole file for the benchmark's screen: what the rounds time.
void LoadRow(const std::string& name, const std::string& photo, bool fit, double ppmTarget,
             double bmpTarget) {
  std::vector<std::string> load = {BENCH_SLIDELOAD_PATH, photo};
  if (fit) load.push_back("--fit");
  const auto stats = Paired({load,
                             {"/usr/bin/djpeg", "-ppm", "-outfile", "/dev/null", photo},
                             {"/usr/bin/djpeg", "-bmp", "-outfile", "/dev/null", photo}});
  const double ppm = stats[0].median / stats[1].median;
  const double bmp = stats[0].median / stats[2].median;
  std::printf(
      "load %-26s %6.1f ms (min %6.1f) | djpeg -ppm %6.1f (min %6.1f): %.2f, min %.2f (target "
      "<= %.2f, %s)",
      name.c_str(), stats[0].median, stats[0].minimum, stats[1].median, stats[1].minimum, ppm,
      stats[0].minimum / stats[1].minimum, ppmTarget, Verdict(ppm, ppmTarget).c_str());
  if (bmpTarget > 0) {
    std::printf(" | djpeg -bmp %6.1f: %.2f (target <= %.2f, %s)", stats[2].median, bmp, bmpTarget,
                Verdict(bmp, bmpTarget).c_str());
  } else {
    std::printf(" | djpeg -bmp %6.1f: %.2f", stats[2].median, bmp);
  }
  std::printf("\n");
  std::fflush(stdout);
}

// Writes a WAV image of `bytes` bytes, 48 kHz stereo 16-bit, of never silent samples.
void WriteWav(std::fstream& out, std::uint32_t bytes) {
  using lv::fixtures::WavChunk;
  constexpr std::uint32_t kWavHeader = 44;
  const Bytes header =
      lv::fixtures::RiffWave({WavChunk{"fmt ", lv::fixtures::WavFormat(1, 2, 48000, 16)},
                              WavChunk{"data", {}, bytes - kWavHeader}},
                             bytes - 8);
  out.write(reinterpret_cast<const char*>(header.data()),
            static_cast<std::streamsize>(header.size()));
  Bytes samples(1 << 20);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::uint8_t>(i % 251 + 1);
  for (std::uint32_t left = bytes - kWavHeader; left > 0;) {
    const auto n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(samples.size()));
    out.write(reinterpret_cast<const char*>(samples.data()), n);
    left -= n;
  }
}

// A show file: the runtime, the header, the sound (a WAV of soundBytes bytes, or none), then
// the photo as the last photo's data; the photos before it are holes in a sparse file, which
// the runtime never reads.
void WriteShow(const std::string& path, const Bytes& runtime, const Bytes& photo,
               std::uint32_t photosBefore, std::uint32_t bytesBefore, bool fit = false,
               std::uint32_t soundBytes = 0) {
  std::vector<std::uint32_t> sizes(photosBefore, photosBefore ? bytesBefore / photosBefore : 0);
  sizes.push_back(static_cast<std::uint32_t>(photo.size()));
  const lv::show::TOrder order{{static_cast<std::uint16_t>(photosBefore), 60, 0}};
  Bytes head = runtime;
  const Bytes header = lv::show::EncodeHeader(
      {fit ? lv::show::kReservedFitToScreen : lv::show::kReservedValue, soundBytes, sizes, order});
  head.insert(head.end(), header.begin(), header.end());
  lv::fixtures::WriteFile(path, head);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(head.size()));
  if (soundBytes != 0) WriteWav(out, soundBytes);
  std::uint64_t holes = 0;
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) holes += sizes[i];
  out.seekp(static_cast<std::streamoff>(head.size() + soundBytes + holes));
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

// The colours around the photo's centre as a program shows it centred on the screen; a viewer
// may centre it a pixel away, and decode it with another rounding.
struct TCentre {
  std::vector<Rgb> colours;
  bool Shows(Rgb c) const {
    return std::any_of(colours.begin(), colours.end(), [&](Rgb p) {
      return std::abs(c.r - p.r) <= 6 && std::abs(c.g - p.g) <= 6 && std::abs(c.b - p.b) <= 6;
    });
  }
};

// Starts a program (with env before the bench's own environment) and waits until the screen's
// centre shows the photo's centre; then takes the peak resident memory, once it has not grown
// for 2 s where asked to wait for it, and ends the program with a signal.
ShowRun RunShow(const lv::testing::XScreen& screen, const std::vector<std::string>& command,
                const TCentre& centre, const std::vector<std::string>& env = {},
                bool untilPeak = false) {
  const int x = screen.Width() / 2, y = screen.Height() / 2;
  ShowRun run;
  const auto start = Clock::now();
  Process process(command, env);
  while (Clock::now() - start < std::chrono::seconds(30) && process.Running()) {
    if (centre.Shows(screen.Pixel(x, y))) {
      run.firstSlideMs = Milliseconds(Clock::now() - start);
      run.peakKb = PeakResidentKb(process.Pid());
      break;
    }
    ::usleep(500);
  }
  for (auto grown = Clock::now(); untilPeak && run.peakKb >= 0 && process.Running() &&
                                  Clock::now() - grown < std::chrono::seconds(2) &&
                                  Clock::now() - start < std::chrono::seconds(120);) {
    ::usleep(100 * 1000);
    const long peakKb = PeakResidentKb(process.Pid());
    if (peakKb > run.peakKb) grown = Clock::now();
    run.peakKb = std::max(run.peakKb, peakKb);
  }
  process.Signal(SIGTERM);
  process.Wait();
  while (centre.Shows(screen.Pixel(x, y)) && Clock::now() - start < std::chrono::seconds(40))
    ::usleep(1000);  // the window has gone
  return run;
}

// The photo's pixels at and around the centre of the screen, as the runtime shows it.
TCentre CentreOf(const std::string& photo, bool fit) {
  std::uint32_t size = 0;
  lv::runtime::TShowState show = lv::bench::PhotoAsShow(photo, fit, size);
  LoadPhoto(show, 0, size, kScreen);
  const auto info = lv::runtime::dib::ReadInfoHeader(show.ImageHeader.data());
  const int cx = kScreen.Width / 2 - lv::runtime::CentredStart(kScreen.Width, info.Width);
  const int cy = kScreen.Height / 2 - lv::runtime::CentredStart(kScreen.Height, info.Height);
  const std::size_t stride = lv::runtime::dib::RowStride(info.Width, 24);
  TCentre centre;
  for (int py = std::max(0, cy - 2); py <= std::min(info.Height - 1, cy + 2); ++py) {
    for (int px = std::max(0, cx - 2); px <= std::min(info.Width - 1, cx + 2); ++px) {
      const std::uint8_t* bgr =
          show.ImageBits.data() + static_cast<std::size_t>(info.Height - 1 - py) * stride + 3 * px;
      if (px == cx && py == cy)
        centre.colours.insert(centre.colours.begin(), {bgr[2], bgr[1], bgr[0]});
      else
        centre.colours.push_back({bgr[2], bgr[1], bgr[0]});
    }
  }
  return centre;
}

// The runtime's own centre pixel only: the show must show exactly it.
TCentre Exactly(TCentre centre) {
  centre.colours.resize(1);
  return centre;
}

// A one-slide show of the photo, at natural size or fitted.
std::string OneSlideShow(const std::string& work, const std::string& name, const Bytes& runtime,
                         const std::string& photo, bool fit) {
  const std::string path = work + "/" + name + ".scr";
  WriteShow(path, runtime, lv::fixtures::ReadFile(photo), 0, 0, fit);
  return path;
}

// Paired rounds of the show and a reference: the first pixel of each, and the show's peak.
struct TPairedShow {
  Stats show, reference, peakMb;
};
TPairedShow PairedShow(const lv::testing::XScreen& screen, const std::string& show,
                       const TCentre& centre, const std::vector<std::string>& reference,
                       const TCentre* referenceCentre) {
  std::vector<double> shows, references, peaks;
  for (int round = 0; round < kRounds; ++round) {
    const ShowRun run = RunShow(screen, {show}, Exactly(centre));
    const double ms = referenceCentre ? RunShow(screen, reference, *referenceCentre).firstSlideMs
                                      : RunTimed(reference).ms;
    if (run.firstSlideMs < 0 || ms < 0) {
      std::fprintf(stderr, "bench_runtime: %s or %s failed\n", show.c_str(), reference[0].c_str());
      std::exit(1);
    }
    shows.push_back(run.firstSlideMs);
    references.push_back(ms);
    peaks.push_back(run.peakKb / 1024.0);
  }
  return {Of(shows), Of(references), Of(peaks)};
}

void FirstPixelRow(const char* name, const TPairedShow& run, const char* reference, double target) {
  const double ratio = run.show.median / run.reference.median;
  std::printf(
      "first slide %-22s %6.1f ms (min %6.1f) | %s %6.1f (min %6.1f): %.2f, min %.2f "
      "(target <= %.2f, %s) | peak %.1f MiB\n",
      name, run.show.median, run.show.minimum, reference, run.reference.median,
      run.reference.minimum, ratio, run.show.minimum / run.reference.minimum, target,
      Verdict(ratio, target).c_str(), run.peakMb.median);
  std::fflush(stdout);
}

void MemoryRow(const char* name, const TPairedShow& run, double targetMb) {
  std::printf("peak memory %-22s %6.1f MiB (min %6.1f) (target <= %.0f, %s)\n", name,
              run.peakMb.median, run.peakMb.minimum, targetMb,
              run.peakMb.median <= targetMb ? "meets" : "MISSES");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_runtime LUMIVANE_SCR WORK_DIR [load|first|memory|sound]...\n");
    return 2;
  }
  const std::string runtimePath = argv[1], work = argv[2];
  const std::vector<std::string> groups(argv + 3, argv + argc);
  const auto wanted = [&groups](const std::string& group) {
    return groups.empty() || std::find(groups.begin(), groups.end(), group) != groups.end();
  };
  const std::string camera = work + "/camera420.jpg";

  // Per-slide load.
  if (wanted("load")) {
    LoadRow("24 MP 4:2:0, natural", camera, false, 0.9, 0.4);
    LoadRow("24 MP 4:2:0, fit", camera, true, 0.7, 0.4);
    LoadRow("24 MP 4:4:4, natural", work + "/camera444.jpg", false, 0.9, 0.4);
    LoadRow("24 MP 4:4:4, fit", work + "/camera444.jpg", true, 0.7, 0.4);
    LoadRow("1920 x 1080 (fits)", work + "/fitting.jpg", false, 1.05, 0);
    LoadRow("greyscale 24 MP, natural", work + "/grey.jpg", false, 0.9, 0);
    LoadRow("greyscale 1920 x 1080 (fits)", work + "/greyfitting.jpg", false, 1.1, 0);
  }

  const lv::testing::XScreen screen;
  if (!screen.Connected() || screen.Width() != kScreen.Width) {
    std::fprintf(stderr, "bench_runtime: no 1920 x 1080 X server (run bench/runtime-figures)\n");
    return 1;
  }
  const Bytes runtime = lv::fixtures::ReadFile(runtimePath);
  const std::vector<std::string> feh = {"/usr/bin/feh", "--fullscreen", "--hide-pointer", "--zoom",
                                        "100"};
  const auto withPhoto = [](std::vector<std::string> command, const std::string& photo) {
    command.push_back(photo);
    return command;
  };
  // The 24-megapixel show at natural size, for the first pixel and the memory.
  const bool camera24 = wanted("first") || wanted("memory");
  const TCentre cameraCentre = camera24 ? CentreOf(camera, false) : TCentre{};
  const std::string natural24 =
      camera24 ? OneSlideShow(work, "natural24", runtime, camera, false) : std::string();

  // The first pixel: a tiny photo and 24 megapixels against feh, the fit against djpeg -ppm.
  if (wanted("first")) {
    const std::string tiny = work + "/tiny.jpg";
    const TCentre tinyCentre = CentreOf(tiny, false);
    const TCentre fittedCentre = CentreOf(camera, true);
    FirstPixelRow("tiny 64 x 64",
                  PairedShow(screen, OneSlideShow(work, "tiny", runtime, tiny, false), tinyCentre,
                             withPhoto(feh, tiny), &tinyCentre),
                  "feh", 1.2);
    FirstPixelRow(
        "24 MP 4:2:0, natural",
        PairedShow(screen, natural24, cameraCentre, withPhoto(feh, camera), &cameraCentre), "feh",
        0.35);
    const std::string fit24 = OneSlideShow(work, "fit24", runtime, camera, true);
    FirstPixelRow("24 MP 4:2:0, fit",
                  PairedShow(screen, fit24, fittedCentre,
                             {"/usr/bin/djpeg", "-ppm", "-outfile", "/dev/null", camera}, nullptr),
                  "djpeg -ppm", 1.0);
  }

  bool measured = true;
  if (wanted("memory")) {
    // Peak memory on 1920 x 1080, 24 and 48 megapixels alike.
    const std::string camera48 = work + "/camera48.jpg";
    const std::vector<std::string> nothing = {"/bin/true"};
    for (const auto& [name, photo, fit, target] :
         {std::tuple{"24 MP, natural", camera, false, 24.0},
          std::tuple{"24 MP, fit", camera, true, 26.0},
          std::tuple{"48 MP, natural", camera48, false, 24.0},
          std::tuple{"48 MP, fit", camera48, true, 26.0}}) {
      const std::string show = OneSlideShow(work, "memory", runtime, photo, fit);
      MemoryRow(name, PairedShow(screen, show, CentreOf(photo, fit), nothing, nullptr), target);
    }

    // Memory of a 500 MB show against its last photo alone.
    const Bytes photo = lv::fixtures::ReadFile(camera);
    const std::string big = work + "/big.scr";
    WriteShow(big, runtime, photo, 499,
              static_cast<std::uint32_t>(kBigShowBytes - runtime.size() - photo.size()));
    struct stat bigStatus {};
    ::stat(big.c_str(), &bigStatus);
    const ShowRun alone = RunShow(screen, {natural24}, Exactly(cameraCentre));
    const ShowRun inBig = RunShow(screen, {big}, Exactly(cameraCentre));
    std::printf(
        "memory of a %lld-byte show  %6.1f MiB | the photo alone %.1f MiB: difference %.1f MiB "
        "(target within 5)\n",
        static_cast<long long>(bigStatus.st_size), inBig.peakKb / 1024.0, alone.peakKb / 1024.0,
        (inBig.peakKb - alone.peakKb) / 1024.0);
    std::fflush(stdout);
    measured = measured && alone.peakKb >= 0 && inBig.peakKb >= 0;
  }

  if (wanted("sound")) {
    // A 1920 x 1080 photo with a 400 MB sound and without one, played by SDL's disk driver into
    // nothing: the first slide with the sound played in real time, the peak with the sound
    // played as fast as the driver can, so that all of it has been played within seconds.
    const std::string fitting = work + "/fitting.jpg";
    const Bytes photo = lv::fixtures::ReadFile(fitting);
    const TCentre centre = Exactly(CentreOf(fitting, false));
    const std::string silent = work + "/silent.scr", loud = work + "/loud.scr";
    WriteShow(silent, runtime, photo, 0, 0);
    WriteShow(loud, runtime, photo, 0, 0, false, kBigSoundBytes);
    const std::vector<std::string> disk = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"};
    std::vector<std::string> fast = disk;
    fast.push_back("SDL_DISKAUDIODELAY=0");
    const ShowRun without = RunShow(screen, {silent}, centre, disk);
    const ShowRun with = RunShow(screen, {loud}, centre, disk);
    const ShowRun played = RunShow(screen, {loud}, centre, fast, true);
    const double sound = kBigSoundBytes / kMegabyte, over = played.peakKb / 1024.0 - sound;
    std::printf(
        "show with a %.1f MiB sound: first slide %6.1f ms (without it %.1f) | peak %.1f MiB "
        "(%.1f at the first slide), the sound + %.1f (target < + 40, %s; without it %.1f MiB)\n",
        sound, with.firstSlideMs, without.firstSlideMs, played.peakKb / 1024.0,
        with.peakKb / 1024.0, over, over < 40 ? "meets" : "MISSES", without.peakKb / 1024.0);
    std::fflush(stdout);
    measured = measured && without.peakKb >= 0 && with.peakKb >= 0 && played.peakKb >= 0;
  }
  return measured ? 0 : 1;
}
