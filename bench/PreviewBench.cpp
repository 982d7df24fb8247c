// The Photos page's preview: ShowSlide's decode of a 24-megapixel photo (DCT-scaled decode,
// then a smooth scale to the fitted size) against a full-size decode of the same file, and
// against its floor, `djpeg -scale 1/8 -ppm -outfile /dev/null` on the same file, in paired
// rounds (preview, djpeg, preview, djpeg, ...; djpeg timed from spawn to exit), with the ratios
// printed at the end. The photo is camera-like (detail plus sensor-like noise, quality 92,
// 4:2:0), made with ImageMagick's convert as bench/runtime-figures makes it; without convert, a
// smooth generated photo stands in (it has far less for the entropy decoder, which no DCT
// scale can skip). Also adding 5,000 files in one Add, which decodes only the photo it shows.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "tests/support/Fixtures.h"
#include "wizard/Dialogs.h"
#include "wizard/Photos.h"
#include "wizard/WMain.h"
#include "wizard/Welcome.h"
#include "wizard/core/PreviewJpeg.h"
#include "wizard/core/Prop.h"

namespace {

constexpr int kPhotoWidth = 6000, kPhotoHeight = 4000;  // 24 megapixels
constexpr int kPreviewBox = 117;

lv::fixtures::TempDir& Folder() {
  static lv::fixtures::TempDir folder;
  return folder;
}

// A smooth generated 24-megapixel photo: little for the entropy decoder, which no DCT scale
// can skip.
const std::string& SmoothPhoto() {
  static const std::string path = [] {
    const auto file = Folder() / "large.jpg";
    lv::fixtures::WriteFile(
        file, lv::fixtures::MakeJpeg(kPhotoWidth, kPhotoHeight, {180, 120, 60}, false, true));
    return file.string();
  }();
  return path;
}

// The 24-megapixel photo the decodes are measured on: the one LUMIVANE_BENCH_PHOTO names,
// else a camera-like one made with ImageMagick, else (no convert) the smooth one.
const std::string& LargePhoto() {
  static const std::string path = [] {
    if (const char* given = std::getenv("LUMIVANE_BENCH_PHOTO")) return std::string(given);
    const auto camera = Folder() / "camera.jpg";
    const std::string make =
        "convert -seed 7 -size 1500x1000 plasma:fractal -resize '6000x4000!' -attenuate 0.6 "
        "+noise Gaussian -sampling-factor 2x2 -quality 92 '" +
        camera.string() + "' 2>/dev/null";
    if (std::system(make.c_str()) == 0) return camera.string();
    std::fprintf(stderr, "convert failed: a smooth generated photo stands in\n");
    return SmoothPhoto();
  }();
  return path;
}

// ShowSlide's decode: DCT-scaled decode, then a smooth scale to the fitted size.
bool DecodePreview() {
  lv::TPreviewJpeg jpeg;
  if (jpeg.LoadFromFile(LargePhoto())) return false;
  const lv::TPoint fitted =
      lv::FitProportional(jpeg.Width(), jpeg.Height(), kPreviewBox, kPreviewBox);
  lv::TPreviewPixels pixels;
  if (jpeg.Decode(fitted.X, fitted.Y, pixels)) return false;
  const QImage decoded(pixels.Bytes.data(), pixels.Width, pixels.Height, pixels.Width * 4,
                       QImage::Format_RGB32);
  benchmark::DoNotOptimize(
      decoded.scaled(fitted.X, fitted.Y, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return true;
}

void PreviewDecode(benchmark::State& state) {
  for (auto _ : state) {
    if (!DecodePreview()) state.SkipWithError("decode failed");
  }
}
BENCHMARK(PreviewDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void FullDecode(benchmark::State& state) {
  for (auto _ : state) {
    lv::TPreviewJpeg jpeg;
    if (jpeg.LoadFromFile(LargePhoto())) state.SkipWithError("load failed");
    lv::TPreviewPixels pixels;
    if (jpeg.Decode(jpeg.Width(), jpeg.Height(), pixels)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixels.Bytes.data());
  }
}
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One Add of 5,000 files on the real page. Only the last file is a photo (the smooth one, so
// the Add rather than the decode is measured): any other being decoded would show the error
// box, which fails the run.
void AddFiveThousand(benchmark::State& state) {
  QStringList paths;
  for (int i = 0; i < 4999; ++i)
    paths << QString::fromStdString((Folder() / ("missing" + std::to_string(i) + ".jpg")).string());
  paths << QString::fromStdString(SmoothPhoto());
  int errors = 0;
  lv::dialogs::SetTestHooks({[&paths](const lv::dialogs::FileDialogSpec&) { return paths; },
                             {},
                             [&errors](const QString&) { ++errors; },
                             {}});
  TWizardForm wizard;
  wizard.show();
  wizard.WelcomeFrame->HidePage();
  wizard.PhotosFrame->ShowPage();
  for (auto _ : state) {
    wizard.PhotosFrame->mAddClick();
    // The list lays itself out and paints; the photo is decoded away from the GUI thread, so
    // the Add ends when its preview is shown (up to 5 s).
    QCoreApplication::processEvents();
    QElapsedTimer waited;
    waited.start();
    while (wizard.PhotosFrame->PreviewImage->pixmap().isNull() && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    state.PauseTiming();
    if (lv::SlideList.size() != 5000 || errors != 0 ||
        wizard.PhotosFrame->PreviewImage->pixmap().isNull()) {
      state.SkipWithError("the Add did not end with 5,000 slides and the last one shown");
    }
    wizard.PhotosFrame->ResetPage();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  lv::dialogs::SetTestHooks({});
}
BENCHMARK(AddFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

// `djpeg -scale 1/8 -ppm -outfile /dev/null PHOTO`, spawn to exit; false if it did not run.
bool RunDjpegEighth() {
  const std::string photo = LargePhoto();
  std::vector<std::string> args{"djpeg", "-scale", "1/8", "-ppm", "-outfile", "/dev/null", photo};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Median and minimum, in milliseconds.
std::pair<double, double> MedianMin(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const size_t n = times.size();
  const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
  return {median, times.front()};
}

// The preview decode against djpeg -scale 1/8 on the same photo, in paired rounds.
void PreviewAgainstDjpeg(int rounds) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  DecodePreview();  // warm the page cache and the code for both
  if (!RunDjpegEighth()) {
    std::printf("djpeg -scale 1/8 did not run: no comparison with the floor\n");
    return;
  }
  std::vector<double> preview, djpeg;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    if (!DecodePreview()) {
      std::printf("preview decode failed\n");
      return;
    }
    preview.push_back(ms(Clock::now() - start));
    start = Clock::now();
    if (!RunDjpegEighth()) {
      std::printf("djpeg -scale 1/8 failed\n");
      return;
    }
    djpeg.push_back(ms(Clock::now() - start));
  }
  const auto [preview_median, preview_min] = MedianMin(preview);
  const auto [djpeg_median, djpeg_min] = MedianMin(djpeg);
  std::printf("%d paired rounds on %s:\n", rounds, LargePhoto().c_str());
  std::printf("  preview decode:                           median %7.1f ms, minimum %7.1f ms\n",
              preview_median, preview_min);
  std::printf("  djpeg -scale 1/8 -ppm -outfile /dev/null: median %7.1f ms, minimum %7.1f ms\n",
              djpeg_median, djpeg_min);
  std::printf("preview decode / djpeg -scale 1/8: medians %.2f, minimums %.2f\n",
              preview_median / djpeg_median, preview_min / djpeg_min);
}

// Keeps each benchmark's mean real time, to print the ratio after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  LargePhoto();
  SmoothPhoto();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto preview = reporter.times.find("PreviewDecode/min_time:2.000");
  const auto full = reporter.times.find("FullDecode/min_time:2.000");
  if (preview != reporter.times.end() && full != reporter.times.end()) {
    std::printf("preview decode / full decode of %s: %.3f\n", LargePhoto().c_str(),
                preview->second / full->second);
  }
  int rounds = 9;
  if (const char* given = std::getenv("LUMIVANE_BENCH_ROUNDS"))
    rounds = std::max(1, std::atoi(given));
  PreviewAgainstDjpeg(rounds);
  benchmark::Shutdown();
  return 0;
}
