// lvbuild: builds a show file from the command line, through the same builder as the wizard.
//
//   lvbuild -o OUT.scr [--sound FILE.wav] [--runtime PATH] PHOTO[:SECONDS[:RRGGBB]]...
//
// Exit status 0 on success; 1 when the build fails (the last line on stderr names the file
// and the reason); 2 for a command line it cannot use.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "SelfPath.h"
#include "ShowBuilder.h"
#include "SlideList.h"

namespace {

constexpr char kUsage[] =
    "Usage: lvbuild -o OUT.scr [--sound FILE.wav] [--runtime PATH] PHOTO[:SECONDS[:RRGGBB]]...\n"
    "Builds the show file OUT.scr from the photos, one slide per PHOTO argument, in order.\n"
    "  SECONDS   time on screen, 1 to 65535 (default 60)\n"
    "  RRGGBB    colour around the photo, red-green-blue in hex (default 3845E7)\n"
    "  --sound   a WAV file played in a loop during the show\n"
    "  --runtime the runtime file copied as the head of the show\n"
    "            (default: Lumivane.scr in lvbuild's own folder)\n"
    "Status texts go to stderr, with a progress bar when stderr is a terminal.\n"
    "Exit status: 0 built, 1 the build failed, 2 unusable command line.\n";

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
  stopRequested = 1;
}

// Shows the build on stderr: each status text on a line of its own and, on a terminal, a
// bar redrawn at most every 100 ms.
class StderrProgress : public lv::BuildProgress {
 public:
  void SetStatus(const std::string& text) override {
    ClearBar();
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  void SetBarMax(std::uint64_t max) override { max_ = max; }
  void SetBarPosition(std::uint64_t position) override { position_ = position; }
  void Pump() override {
    const auto now = std::chrono::steady_clock::now();
    if (!terminal_ || now - drawn_ < std::chrono::milliseconds(100)) return;
    drawn_ = now;
    constexpr int kWidth = 40;
    const std::uint64_t shown = std::min(position_, max_);  // a sound can make it overrun
    const int filled = max_ == 0 ? kWidth : static_cast<int>(shown * kWidth / max_);
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), filled * 100 / kWidth);
    barShown_ = true;
  }
  bool CancelRequested() override { return stopRequested != 0; }
  void ClearBar() {
    if (barShown_) std::fputs("\r\033[K", stderr);
    barShown_ = false;
  }

 private:
  bool terminal_ = ::isatty(STDERR_FILENO) != 0;
  bool barShown_ = false;
  std::chrono::steady_clock::time_point drawn_{};
  std::uint64_t max_ = 0;
  std::uint64_t position_ = 0;
};

// PHOTO[:SECONDS[:RRGGBB]]: the suffixes count only in exactly that form, so any other
// colon belongs to the path.
std::optional<lv::TPOrderRec> ParseSlide(const std::string& argument) {
  static const std::regex kForm("(.*?)(?::([0-9]{1,5})(?::([0-9A-Fa-f]{6}))?)?");
  std::smatch match;
  if (!std::regex_match(argument, match, kForm) || match[1].length() == 0) return std::nullopt;
  lv::TPOrderRec slide{match[1].str()};
  if (match[2].matched) {
    const unsigned long seconds = std::stoul(match[2].str());
    if (seconds < lv::kMinTime || seconds > lv::kMaxTime) return std::nullopt;
    slide.Time = static_cast<std::uint16_t>(seconds);
  }
  if (match[3].matched) {
    const unsigned long rgb = std::stoul(match[3].str(), nullptr, 16);
    slide.Color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);  // COLORREF
  }
  return slide;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lvbuild: %s (see lvbuild --help)\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  lv::BuildRequest request{lv::platform::InstallFolder() + "Lumivane.scr", {}, {}};
  lv::TPOrder slides;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && (arg == "-h" || arg == "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (options && (arg == "-o" || arg == "--sound" || arg == "--runtime")) {
      if (++i == argc) return UsageError(arg + " needs a file");
      (arg == "-o"        ? request.OutputFile
       : arg == "--sound" ? request.SoundFile
                          : request.RuntimeFile) = argv[i];
    } else if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else if (auto slide = ParseSlide(arg)) {
      slides.push_back(std::move(*slide));
    } else {
      return UsageError(arg + ": not PHOTO[:SECONDS[:RRGGBB]] with SECONDS 1 to 65535");
    }
  }
  if (request.OutputFile.empty()) return UsageError("no output file (-o OUT.scr)");
  if (slides.empty()) return UsageError("no photos");

  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);

  StderrProgress progress;
  lv::ShowBuilder builder(progress);
  const lv::BuildFailure failure = builder.Compile(slides, request);
  progress.ClearBar();
  if (failure) {
    std::fprintf(stderr, "lvbuild: %s\n", failure->Text().c_str());
    return 1;
  }
  return 0;
}
