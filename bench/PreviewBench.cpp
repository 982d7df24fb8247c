// The Photos page's preview: ShowSlide's decode of a 24-megapixel photo (DCT-scaled decode,
// then a smooth scale to the fitted size) against a full-size decode of the same file, in the
// same run, with the ratio printed at the end (target: at most 0.25). Also adding 5,000 files
// in one Add, which decodes only the photo it shows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <cstdio>
#include <cstdlib>
#include <map>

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

// A made 24-megapixel photo, or the one LUMIVANE_BENCH_PHOTO names (a real photo has more
// detail for the entropy decoder, which no DCT scale can skip).
const std::string& LargePhoto() {
  static const std::string path = [] {
    if (const char* given = std::getenv("LUMIVANE_BENCH_PHOTO")) return std::string(given);
    const auto file = Folder() / "large.jpg";
    lv::fixtures::WriteFile(
        file, lv::fixtures::MakeJpeg(kPhotoWidth, kPhotoHeight, {180, 120, 60}, false, true));
    return file.string();
  }();
  return path;
}

void PreviewDecode(benchmark::State& state) {
  for (auto _ : state) {
    lv::TPreviewJpeg jpeg;
    if (jpeg.LoadFromFile(LargePhoto())) state.SkipWithError("load failed");
    const lv::TPoint fitted =
        lv::FitProportional(jpeg.Width(), jpeg.Height(), kPreviewBox, kPreviewBox);
    lv::TPreviewPixels pixels;
    if (jpeg.Decode(fitted.X, fitted.Y, pixels)) state.SkipWithError("decode failed");
    const QImage decoded(pixels.Bytes.data(), pixels.Width, pixels.Height, pixels.Width * 4,
                         QImage::Format_RGB32);
    benchmark::DoNotOptimize(
        decoded.scaled(fitted.X, fitted.Y, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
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

// One Add of 5,000 files on the real page. Only the last file is a photo: any other being
// decoded would show the error box, which fails the run.
void AddFiveThousand(benchmark::State& state) {
  QStringList paths;
  for (int i = 0; i < 4999; ++i)
    paths << QString::fromStdString((Folder() / ("missing" + std::to_string(i) + ".jpg")).string());
  paths << QString::fromStdString(LargePhoto());
  int errors = 0;
  lv::dialogs::SetTestHooks({[&paths](const lv::dialogs::FileDialogSpec&) { return paths; },
                             {},
                             [&errors](const QString&) { ++errors; }});
  TWizardForm wizard;
  wizard.show();
  wizard.WelcomeFrame->HidePage();
  wizard.PhotosFrame->ShowPage();
  for (auto _ : state) {
    wizard.PhotosFrame->mAddClick();
    QCoreApplication::processEvents();  // the list lays itself out and paints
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
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto preview = reporter.times.find("PreviewDecode/min_time:2.000");
  const auto full = reporter.times.find("FullDecode/min_time:2.000");
  if (preview != reporter.times.end() && full != reporter.times.end()) {
    std::printf("preview decode / full decode of %s: %.3f (target at most 0.25)\n",
                LargePhoto().c_str(), preview->second / full->second);
  }
  benchmark::Shutdown();
  return 0;
}
