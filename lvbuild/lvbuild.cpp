// lvbuild: builds a show file from the command line, through the same builder as the wizard.
//
//   lvbuild -o OUT.scr [--sound FILE.wav] [--target linux|windows] [--runtime PATH] [--fit]
//           [--fade] [--shuffle] [--slides LIST] PHOTO[:SECONDS[:RRGGBB]]...
//
// Exit status 0 on success; 1 when the build fails (the last line on stderr names the file
// and the reason); 2 for a command line it cannot use. Names in what it prints show their
// control characters escaped (TerminalText).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LumivaneVersion.h"
#include "builder/BuildSignals.h"
#include "builder/ShowBuilder.h"
#include "builder/ShowTarget.h"
#include "builder/Slide.h"
#include "builder/SlideArgs.h"
#include "builder/TerminalText.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

std::string Usage() {
  return std::string(
             "Usage: lvbuild -o OUT.scr [--sound FILE.wav] [--target linux|windows] [--runtime "
             "PATH]\n"
             "               [--fit] [--fade] [--shuffle] [--slides LIST] "
             "PHOTO[:SECONDS[:RRGGBB]]...\n"
             "Builds the show file OUT.scr from the photos, one slide per PHOTO argument, in "
             "order.\n"
             "  SECONDS   time on screen, ") +
         lv::TimeRangeText() + " (default " + std::to_string(lv::kDefaultTime) +
         ")\n"
         "  RRGGBB    colour around the photo, red-green-blue in hex (default " +
         lv::RgbText(lv::kDefaultColor) +
         ")\n"
         "  --sound   a WAV file played in a loop during the show (\"\" for none)\n"
         "  --target  the desktop the show plays on: linux (default) or windows\n"
         "  --runtime the runtime file copied as the head of the show, whatever the target\n"
         "            (default: " +
         lv::RuntimeFileName(lv::ShowTarget::Linux) + ", or " +
         lv::RuntimeFileName(lv::ShowTarget::Windows) +
         " for windows, in lvbuild's\n"
         "            own folder)\n"
         "  --fit     photos larger than the screen are shrunk to fit it\n"
         "  --fade    each photo fades into the next, instead of a cut\n"
         "  --shuffle the photos come in random order, a new one every round\n"
         "  --slides  slides from the file LIST (- for standard input), where they stand among\n"
         "            the PHOTO arguments: one a line, PHOTO[<TAB>SECONDS[<TAB>RRGGBB]], so any\n"
         "            file name can be given; a relative PHOTO is taken from LIST's own\n"
         "            folder (from the current folder for -)\n"
         "  --version the version, then nothing else\n"
         "Status texts go to stderr, with a progress bar when stderr is a terminal.\n"
         "Exit status: 0 built, 1 the build failed, 2 unusable command line.\n";
}

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
  stopRequested = 1;
}

// Shows the build on stderr: each status text on a line of its own and, on a terminal, a
// bar redrawn at most every 100 ms. A stderr whose reader has gone (lvbuild ... | head -n1)
// stops the build as a signal would: nobody is left to see how it ends.
class StderrProgress : public lv::BuildProgress {
 public:
  void SetStatus(const std::string& text) override {
    ClearBar();
    Print(lv::TerminalText(text) + "\n");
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
    char bar[kWidth + 16];
    std::snprintf(bar, sizeof bar, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
                  std::string(kWidth - filled, ' ').c_str(), filled * 100 / kWidth);
    Print(bar);
    barShown_ = true;
  }
  bool CancelRequested() override { return stopRequested != 0 || readerGone_; }
  void ClearBar() {
    if (barShown_) Print("\r\033[K");
    barShown_ = false;
  }

 private:
  void Print(const std::string& text) {
    if (std::fputs(text.c_str(), stderr) < 0 && errno == EPIPE) readerGone_ = true;
  }

  bool readerGone_ = false;
  bool terminal_ = ::isatty(STDERR_FILENO) != 0;
  bool barShown_ = false;
  std::chrono::steady_clock::time_point drawn_{};
  std::uint64_t max_ = 0;
  std::uint64_t position_ = 0;
};

// Appends the slides of the list at path (standard input for "-") to slides, reading no more
// than a show can take; false, with error saying why, when it cannot be read or is refused.
// Relative photos are taken from the list's folder, or from the current one for a list read
// from standard input or from a pipe (bash's <(...)), which has no folder.
bool ReadSlidesList(const std::string& path, lv::TPOrder& slides, std::string& error) {
  const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  lv::platform::FileInfo info;
  if (fd < 0 || !lv::platform::LookAtOpen(fd, info)) {
    error = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  const bool inFolder = path != "-" && info.Kind == lv::platform::FileKind::Regular;
  lv::SlidesListReader reader(slides, inFolder ? lv::platform::FolderPart(path) : std::string());
  char chunk[65536];
  bool read = true;
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      read = false;
    } else if (n == 0 ? !reader.Finish() : !reader.Feed({chunk, static_cast<std::size_t>(n)})) {
      error = reader.Error();
      read = false;
    }
    if (n <= 0 || !read) break;
  }
  if (fd != STDIN_FILENO) ::close(fd);
  return read;
}

// The show option a flag asks for, or nothing for another argument.
bool lv::ShowOptions::*ShowOptionFlag(const std::string& arg) {
  if (arg == "--fit") return &lv::ShowOptions::FitToScreen;
  if (arg == "--fade") return &lv::ShowOptions::Fade;
  if (arg == "--shuffle") return &lv::ShowOptions::Shuffle;
  return nullptr;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "lvbuild: %s (see lvbuild --help)\n", lv::TerminalText(message).c_str());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::string output;
  std::string sound;
  std::string runtime;
  lv::ShowOptions showOptions;
  lv::ShowTarget target = lv::kThisSystem;
  lv::TPOrder slides;
  std::vector<lv::BuildInput> lists;  // the --slides files, which the show must not replace
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && (arg == "-h" || arg == "--help")) {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    if (options && arg == "--version") {
      std::printf("lvbuild (%s) %s\n", lv::version::kProductName, lv::version::kWizardVersion);
      return 0;
    }
    if (options && (arg == "-o" || arg == "--sound" || arg == "--runtime" || arg == "--target" ||
                    arg == "--slides")) {
      if (++i == argc)
        return UsageError(arg + (arg == "--target" ? " needs a name" : " needs a file"));
      const std::string value = argv[i];
      if (arg == "-o") {
        output = value;
      } else if (arg == "--sound") {
        sound = value;
      } else if (arg == "--runtime") {
        runtime = value;
      } else if (arg == "--target") {
        const auto named = lv::ShowTargetNamed(value);
        if (!named) return UsageError("unknown target " + value + "; use linux or windows");
        target = *named;
      } else {
        std::string error;
        if (!ReadSlidesList(value, slides, error)) return UsageError(value + ": " + error);
        lists.push_back({"slide list", value == "-" ? "/dev/stdin" : value});
      }
    } else if (const auto flag = options ? ShowOptionFlag(arg) : nullptr) {
      showOptions.*flag = true;
    } else if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else if (auto slide = lv::ParseSlideArgument(arg)) {
      slides.push_back(std::move(*slide));
    } else {
      return UsageError(arg + ": not PHOTO[:SECONDS[:RRGGBB]] with SECONDS " + lv::TimeRangeText());
    }
  }
  if (output.empty()) return UsageError("no output file (-o OUT.scr)");
  if (slides.empty()) return UsageError("no photos");

  // A stop request of any kind (Ctrl+C, a closed terminal, kill) ends the build at its next
  // chunk through the normal clean-up, which removes the temporary file; so does a write
  // that fails past the file size limit or into a pipe nobody reads.
  lv::CatchStopSignals(RequestStop);
  lv::IgnoreWriteSignals();

  const lv::BuildRequest request =
      lv::MakeBuildRequest(target, sound, output, showOptions, runtime);
  lv::BuildFailure failure = lv::CheckOutputPath(request.OutputFile, lists);
  // A sound named on the command line must be there: only --sound "" asks for none.
  std::uint64_t soundLength = 0;
  if (!failure && !sound.empty()) failure = lv::RegularFileLength(sound, "sound", soundLength);
  StderrProgress progress;
  if (!failure) {
    lv::ShowBuilder builder(progress);
    failure = builder.Compile(slides, request);
  }
  progress.ClearBar();
  if (failure) {
    std::fprintf(stderr, "lvbuild: %s\n", lv::TerminalText(failure->Text()).c_str());
    return 1;
  }
  return 0;
}
