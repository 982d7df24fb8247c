// The slide show's figures on the private 1920 x 1080 X server that runtime-figures starts:
//   switch    how late each change of slide comes on the screen after its due time (the
//             moment the slide before showed plus its 2 seconds), 24 and 48 megapixels, at
//             natural size and fitted: two photos whose centres differ, alternating
//   fade      frames a second of a fade at 1920 x 1080 (distinct colours the screen's centre
//             shows from the fade's first frame to its last)
//   memory    peak resident memory of those shows once three changes have shown
//   standing  a standing slide's processor time per 30 s and wake-ups a second (context
//             switches of all its threads), started plainly and in a daemon's window
//   zero      the processor time of shows of 0-second slides: two 48-megapixel photos, and
//             three photos (two of 48, one of 24 megapixels)
//   end       a key (and on Linux SIGTERM) to the process gone while the slowest photo the
//             runtime decodes (2^28 grey pixels in 32 scans, made here) decodes, as the first
//             slide's or the second's, and, for reference, while a slide stands, with 0, 80
//             and 1,000 wheel notches sent before it (xdotool's own time for a key printed
//             beside); and how soon a show whose photo has 999 or 5,000 scans ends by itself
// Usage: bench_slides RUNTIME WORK_DIR [switch|fade|memory|standing|zero|end]...  (default:
// all)
// RUNTIME is Lumivane.scr, or Lumivane-win64.scr, whose shows are started under Wine (in the
// Wine prefix the environment names). WORK_DIR holds camera420.jpg and camera48.jpg and their
// copies rolled by half, *-rolled.jpg, and tiny.jpg.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "showfile/ShowFile.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Process.h"
#include "tests/support/ShowFixtures.h"
#include "tests/support/XScreen.h"

namespace {

using lv::fixtures::Bytes;
using lv::fixtures::Rgb;
using lv::testing::Process;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kChanges = 6;
// How a show is started: as it is, or under Wine for the Windows runtime.
std::vector<std::string> launcher;
// Two slides of two seconds each, on black.
const lv::show::TOrder kTwoSlides = {{0, 2, 0}, {1, 2, 0}};
constexpr Rgb kBackground{16, 39, 154};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

bool Differs(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) > 12 || std::abs(a.g - b.g) > 12 || std::abs(a.b - b.b) > 12;
}

// A show of the photos in this order on this runtime.
std::string ShowOf(const std::string& work, const std::string& name, const Bytes& runtime,
                   const lv::show::TOrder& order, const std::vector<std::string>& photos,
                   std::uint8_t reserved) {
  Bytes file = runtime;
  std::vector<Bytes> jpegs;
  for (const std::string& photo : photos) jpegs.push_back(lv::fixtures::ReadFile(photo));
  const Bytes payload = lv::testing::Payload(order, jpegs, {}, reserved);
  file.insert(file.end(), payload.begin(), payload.end());
  const std::string path = work + "/" + name + ".scr";
  lv::fixtures::WriteFile(path, file);
  ::chmod(path.c_str(), 0755);
  return path;
}

long StatusField(const std::string& file, const std::string& field) {
  std::ifstream status(file);
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return 0;
}

// Processor time (ms) and context switches of every thread of the process.
struct TUsage {
  double cpuMs = 0;
  long switches = 0;
};
TUsage UsageOf(pid_t pid) {
  TUsage usage;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream stat(proc + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);  // utime, stime
  usage.cpuMs = 1000.0 * static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  if (DIR* tasks = ::opendir((proc + "/task").c_str())) {
    while (const dirent* task = ::readdir(tasks)) {
      if (task->d_name[0] == '.') continue;
      const std::string status = proc + "/task/" + task->d_name + "/status";
      usage.switches += StatusField(status, "voluntary_ctxt_switches:") +
                        StatusField(status, "nonvoluntary_ctxt_switches:");
    }
    ::closedir(tasks);
  }
  return usage;
}

// Polls the screen's centre until it has changed `changes` times after first leaving the
// window's background: the moment of each change, the first showing included.
std::vector<Clock::time_point> WatchChanges(const lv::testing::XScreen& screen, Process& show,
                                            int changes) {
  const int x = screen.Width() / 2, y = screen.Height() / 2;
  std::vector<Clock::time_point> times;
  Rgb last = kBackground;
  const auto end = Clock::now() + 60s;
  while (static_cast<int>(times.size()) <= changes && Clock::now() < end && show.Running()) {
    const Rgb seen = screen.Pixel(x, y);
    if (Differs(seen, last) && (!times.empty() || Differs(seen, kBackground))) {
      times.push_back(Clock::now());
      last = seen;
    }
    ::usleep(500);
  }
  return times;
}

Process Start(const std::string& show, const std::vector<std::string>& env = {}) {
  std::vector<std::string> command = launcher;
  command.push_back(show);
  return Process(command, env);
}

void Stop(Process& show) {
  show.Signal(SIGTERM);
  show.Wait();
  ::usleep(300 * 1000);  // the window has gone
}

struct TShowCase {
  const char* name;
  std::string a, b;
  bool fit;
};

void SwitchRow(const lv::testing::XScreen& screen, const std::string& show, const char* name) {
  Process run = Start(show);
  const auto times = WatchChanges(screen, run, kChanges);
  Stop(run);
  if (static_cast<int>(times.size()) <= kChanges) {
    std::printf("switch delay %-16s no %d changes seen\n", name, kChanges);
    return;
  }
  std::vector<double> late;
  for (std::size_t i = 1; i < times.size(); ++i) late.push_back(Ms(times[i] - times[i - 1]) - 2000);
  std::sort(late.begin(), late.end());
  std::printf(
      "switch delay %-16s median %6.1f ms, max %6.1f ms over %d changes (target: within 50)\n",
      name, late[late.size() / 2], late.back(), kChanges);
  std::fflush(stdout);
}

void MemoryRow(const lv::testing::XScreen& screen, const std::string& show, const char* name) {
  Process run = Start(show);
  const auto times = WatchChanges(screen, run, 3);
  ::usleep(500 * 1000);  // the next photo decoded ahead meanwhile
  const long peakKb = StatusField("/proc/" + std::to_string(run.Pid()) + "/status", "VmHWM:");
  Stop(run);
  std::printf("peak memory  %-16s %6.1f MiB after %zu changes (target <= 36)\n", name,
              peakKb / 1024.0, times.size() > 0 ? times.size() - 1 : 0);
  std::fflush(stdout);
}

void FadeRow(const lv::testing::XScreen& screen, const std::string& show) {
  const int x = screen.Width() / 2, y = screen.Height() / 2;
  Process run = Start(show);
  std::vector<double> rates;
  const auto end = Clock::now() + 30s;
  // Each fade: from the first colour that is not the slide's to the first that stays.
  Rgb slide = kBackground;
  while (rates.size() < 3 && Clock::now() < end && run.Running()) {
    Rgb seen = screen.Pixel(x, y);
    if (!Differs(seen, slide) || !Differs(seen, kBackground)) {
      ::usleep(500);
      continue;
    }
    if (slide.r == kBackground.r && slide.g == kBackground.g && slide.b == kBackground.b) {
      slide = seen;  // the first slide, which shows without a fade
      continue;
    }
    const auto start = Clock::now();
    std::set<std::tuple<int, int, int>> frames{{seen.r, seen.g, seen.b}};
    auto lastChange = start;
    while (Clock::now() - lastChange < 300ms) {
      const Rgb now = screen.Pixel(x, y);
      if (now.r != seen.r || now.g != seen.g || now.b != seen.b) {
        frames.insert({now.r, now.g, now.b});
        lastChange = Clock::now();
        seen = now;
      }
      ::usleep(300);
    }
    rates.push_back(static_cast<double>(frames.size()) / (Ms(lastChange - start) / 1000.0));
    slide = seen;
  }
  Stop(run);
  std::sort(rates.begin(), rates.end());
  if (rates.empty()) {
    std::printf("fade 1920 x 1080: no fade seen\n");
    return;
  }
  std::printf(
      "fade 1920 x 1080 frames a second: median %.1f, min %.1f over %zu fades (target >= 30)\n",
      rates[rates.size() / 2], rates.front(), rates.size());
  std::fflush(stdout);
}

void StandingRow(const lv::testing::XScreen& screen, const std::string& show, const char* name,
                 const std::vector<std::string>& env) {
  Process run = Start(show, env);
  WatchChanges(screen, run, 0);
  ::sleep(3);  // the next decode and the window's settling
  const TUsage before = UsageOf(run.Pid());
  ::sleep(30);
  const TUsage after = UsageOf(run.Pid());
  const bool alive = run.Running();
  Stop(run);
  std::printf("standing slide %-22s %6.0f ms of processor per 30 s, %5.1f wake-ups a second%s\n",
              name, after.cpuMs - before.cpuMs, (after.switches - before.switches) / 30.0,
              alive ? "" : " (the show ended early)");
  std::fflush(stdout);
}

void ZeroRow(const lv::testing::XScreen& screen, const std::string& show, const char* name) {
  Process run = Start(show);
  WatchChanges(screen, run, 3);
  ::sleep(3);  // past the first round, whose photos are decoded once at least
  const TUsage before = UsageOf(run.Pid());
  ::sleep(10);
  const TUsage after = UsageOf(run.Pid());
  const bool alive = run.Running();
  Stop(run);
  std::printf("0-second slides, %-30s %5.1f %% of a core over 10 s%s\n", name,
              (after.cpuMs - before.cpuMs) / 100.0, alive ? "" : " (the show ended early)");
  std::fflush(stdout);
}

int Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"/usr/bin/xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  Process run(command);
  return run.WaitForEnd();
}

// One round: the show started, its photo decoding (the centre shows `decoding`) `after` the
// window showed it; then `notches` wheel notches, then the end. The time from the end's start
// (xdotool's own start included for a key) to the process gone, or -1 where the decode was no
// longer under way when the end came.
double EndRound(const lv::testing::XScreen& screen, const std::string& show, Rgb decoding,
                std::chrono::milliseconds after, int notches, bool key) {
  const int x = screen.Width() / 2, y = screen.Height() / 2;
  Process run = Start(show);
  const auto limit = Clock::now() + 30s;
  while (Differs(screen.Pixel(x, y), decoding) && Clock::now() < limit && run.Running())
    ::usleep(1000);
  std::this_thread::sleep_for(after);
  if (notches > 0) Xdotool({"click", "--repeat", std::to_string(notches), "--delay", "0", "5"});
  const bool underWay = !Differs(screen.Pixel(x, y), decoding) && run.Running();
  const auto start = Clock::now();
  if (key) {
    Xdotool({"key", "space"});
  } else {
    run.Signal(SIGTERM);
  }
  run.WaitForEnd();
  const double ms = Ms(Clock::now() - start);
  ::usleep(300 * 1000);  // the window has gone
  return underWay ? ms : -1;
}

void EndRows(const lv::testing::XScreen& screen, const std::string& work, const Bytes& runtime) {
  const int bound = 32;  // the most scans a component may be in (jpeg/JpegSession.h)
  const std::string slow = work + "/slowest.jpg", tiny = work + "/tiny.jpg";
  lv::fixtures::WriteFile(
      slow, lv::fixtures::ProgressiveBomb(16384, 16384, bound, {.grey = true, .refine = true}));
  const Rgb tinyColour{200, 120, 40};
  struct TPhase {
    const char* name;
    std::string show;
    Rgb decoding;
    std::chrono::milliseconds after;
  };
  const TPhase phases[] = {
      {"first slide's photo decoding",
       ShowOf(work, "end-first", runtime, {{0, 60, 0}}, {slow}, lv::show::kReservedValue),
       kBackground, 300ms},
      {"second slide's photo decoding",
       ShowOf(work, "end-second", runtime, {{0, 1, 0}, {1, 60, 0}}, {tiny, slow},
              lv::show::kReservedValue),
       tinyColour, 1300ms},
      {"a slide standing, no decode",
       ShowOf(work, "end-standing", runtime, {{0, 60, 0}}, {tiny}, lv::show::kReservedValue),
       tinyColour, 300ms}};
  // What xdotool itself takes to send a key, with no show running.
  std::vector<double> own;
  for (int round = 0; round < 3; ++round) {
    const auto start = Clock::now();
    Xdotool({"key", "shift"});
    own.push_back(Ms(Clock::now() - start));
  }
  std::sort(own.begin(), own.end());
  std::printf("xdotool key alone: median %.1f ms, max %.1f ms\n", own[1], own[2]);
  for (const TPhase& phase : phases) {
    for (const bool key : {true, false}) {
      if (!key && !launcher.empty()) continue;  // a signal ends Wine, not the Windows program
      for (const int notches : {0, 80, 1000}) {
        std::vector<double> times;
        int late = 0;
        for (int round = 0; round < 3; ++round) {
          const double ms = EndRound(screen, phase.show, phase.decoding, phase.after, notches, key);
          if (ms < 0) {
            ++late;
          } else {
            times.push_back(ms);
          }
        }
        std::sort(times.begin(), times.end());
        std::printf("%-7s -> gone, %-30s %4d notches before: ", key ? "key" : "SIGTERM", phase.name,
                    notches);
        if (times.empty()) {
          std::printf("the decode had ended each time\n");
        } else {
          std::printf("median %6.1f ms, max %6.1f ms over %zu rounds%s\n", times[times.size() / 2],
                      times.back(), times.size(), late > 0 ? " (decode over in some)" : "");
        }
        std::fflush(stdout);
      }
    }
  }
  // Photos over the bound end the show as a damaged photo does, without decoding a scan.
  for (const int scans : {999, 5000}) {
    const std::string photo = work + "/scans.jpg";
    lv::fixtures::WriteFile(
        photo, lv::fixtures::ProgressiveBomb(16384, 16384, scans, {.grey = true, .refine = true}));
    const std::string show =
        ShowOf(work, "scans", runtime, {{0, 60, 0}}, {photo}, lv::show::kReservedValue);
    const auto start = Clock::now();
    Process run = Start(show);
    const int status = run.WaitForEnd();
    std::printf(
        "a %d-scan 2^28-pixel photo: the show ended by itself %.1f ms after its start "
        "(exit %d)\n",
        scans, Ms(Clock::now() - start), status);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench_slides LUMIVANE_SCR WORK_DIR "
                 "[switch|fade|memory|standing|zero|end]...\n");
    return 2;
  }
  const std::string work = argv[2];
  const std::vector<std::string> groups(argv + 3, argv + argc);
  const auto wanted = [&groups](const std::string& group) {
    return groups.empty() || std::find(groups.begin(), groups.end(), group) != groups.end();
  };
  const lv::testing::XScreen screen;
  if (!screen.Connected() || screen.Width() != 1920 || screen.Height() != 1080) {
    std::fprintf(stderr, "bench_slides: no 1920 x 1080 X server (run bench/runtime-figures)\n");
    return 1;
  }
  const Bytes runtime = lv::fixtures::ReadFile(argv[1]);
  if (runtime.size() > 2 && runtime[0] == 'M' && runtime[1] == 'Z') launcher = {"/usr/bin/wine"};
  std::printf("slide show of %s%s\n", argv[1], launcher.empty() ? "" : ", under Wine");
  const std::string c24 = work + "/camera420.jpg", r24 = work + "/camera420-rolled.jpg";
  const std::string c48 = work + "/camera48.jpg", r48 = work + "/camera48-rolled.jpg";
  const std::vector<TShowCase> cases = {{"24 MP, natural", c24, r24, false},
                                        {"24 MP, fit", c24, r24, true},
                                        {"48 MP, natural", c48, r48, false},
                                        {"48 MP, fit", c48, r48, true}};
  for (const TShowCase& c : cases) {
    if (!wanted("switch") && !wanted("memory")) break;
    const std::string show =
        ShowOf(work, "slides", runtime, kTwoSlides, {c.a, c.b},
               c.fit ? lv::show::kReservedFitToScreen : lv::show::kReservedValue);
    if (wanted("switch")) SwitchRow(screen, show, c.name);
    if (wanted("memory")) MemoryRow(screen, show, c.name);
  }
  if (wanted("fade"))
    FadeRow(screen, ShowOf(work, "fade", runtime, kTwoSlides, {c24, r24}, lv::show::kReservedFade));
  if (wanted("standing")) {
    // One slide of a minute, which stands through the count.
    const std::string one =
        ShowOf(work, "standing", runtime, {{0, 60, 0}}, {c24}, lv::show::kReservedValue);
    StandingRow(screen, one, "started plainly", {});
    const unsigned long window = screen.MakeWindow(0, 0, 1920, 1080);
    StandingRow(screen, one, "in a daemon's window",
                {"XSCREENSAVER_WINDOW=" + std::to_string(window)});
  }
  if (wanted("zero")) {
    ZeroRow(screen,
            ShowOf(work, "zero2", runtime, {{0, 0, 0}, {1, 0, 0}}, {c48, r48},
                   lv::show::kReservedValue),
            "two 48 MP photos");
    ZeroRow(screen,
            ShowOf(work, "zero3", runtime, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {c48, r48, c24},
                   lv::show::kReservedValue),
            "three photos (48, 48, 24 MP)");
  }
  if (wanted("end")) EndRows(screen, work, runtime);
  return 0;
}
