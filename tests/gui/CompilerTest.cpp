// The progress page: its controls, normal and preview builds with the pages that follow
// them, the buttons during a build, failures that keep the wizard and its choices, Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>

#include "platform/System.h"
#include "tests/gui/WizardChecks.h"
#include "tests/support/Fixtures.h"
#ifdef _WIN32
#include "tests/support/ShowFixtures.h"
#else
#include "tests/support/Process.h"
#endif
#include "wizard/Banner.h"
#include "wizard/Compiler.h"
#include "wizard/Dialogs.h"
#include "wizard/Finish.h"
#include "wizard/Name.h"
#include "wizard/Photos.h"
#include "wizard/Sound.h"
#include "wizard/WMain.h"
#include "wizard/Welcome.h"
#include "wizard/core/SlideList.h"

namespace fs = std::filesystem;
using lv::fixtures::Bytes;
using lv::fixtures::ReadFile;
using lv::fixtures::WriteFile;
using lv::test::ExpectPage;

namespace {

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(lv::fixtures::Utf8Path(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// The folder that preview builds go into.
fs::path PreviewFolder() {
  return lv::fixtures::PathFromUtf8(lv::platform::PreviewFilePath()).parent_path();
}

}  // namespace

class CompilerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    run = std::make_unique<lv::fixtures::TempDir>();
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((run->path() / "run").string()));
    dir = std::make_unique<lv::fixtures::TempDir>();
    runtime = Path("Lumivane.scr");
    WriteFile(runtime, Bytes(5000, 0x7F));  // any file stands in for the runtime
    otherRuntime = Bytes(7000, 0x5A);       // the other system's runtime: other bytes
    WriteFile(Path(lv::RuntimeFileName(lv::kOtherSystem)), otherRuntime);
    photoA = Path("a.jpg");
    photoB = Path("b.jpg");
    sound = Path("s.wav");
    output = Path("Show.scr");
    WriteFile(photoA, lv::fixtures::MakeJpeg(40, 30, {200, 10, 10}));
    WriteFile(photoB, lv::fixtures::MakeJpeg(30, 40, {10, 200, 10}));
    WriteFile(sound, lv::fixtures::MakeWav({0, 1000, -1000, 0}));
    slides = {{photoA, 5, 0x000C0B0A}, {photoB}, {photoA, 65535, 0x00FFFFFF}};

    errors.clear();
    lv::dialogs::SetTestHooks({{}, {}, [this](const QString& text) { errors << text; }, {}});
    opened.clear();
    lv::platform::SetShellHandler([this](lv::platform::ShellVerb, const std::string& path,
                                         const std::string&) { opened.push_back(path); });

    wizard = new TWizardForm;
    lv::platform::UseInstallFolder(dir->path().string() + "/");
    wizard->SoundFrame->WavFile->setText(QString::fromStdString(sound));
    wizard->NameFrame->FileName->setText(QString::fromStdString(output));
    wizard->show();
    wizard->WelcomeFrame->HidePage();
    lv::SlideList = slides;  // the wizard starts with an empty list
  }

  void cleanup() {
    delete wizard;
    lv::dialogs::SetTestHooks({});
    lv::platform::SetShellHandler({});
    qunsetenv("XDG_RUNTIME_DIR");
  }

  void pageHasItsControls() {
    TCompilerFrame* page = wizard->CompilerFrame;
    QCOMPARE(page->Descr->text(), QStringLiteral("Your screen saver is begin built. Please wait."));
    QCOMPARE(page->Descr->pos(), QPoint(43, 68));
    QCOMPARE(page->TLabe->text(), QStringLiteral("Status :"));
    QCOMPARE(page->TLabe->pos(), QPoint(60, 116));
    // Wider and taller where its text needs it in the face in use (Wine's Tahoma at 144 dpi).
    QVERIFY(page->TLabe->width() >= 38);
    QVERIFY(page->TLabe->height() >= 13);
    QCOMPARE(page->StatusLabel->pos(), QPoint(104, 116));
    QVERIFY(page->StatusLabel->text().isEmpty());
    QCOMPARE(page->ProgressBar->geometry(), QRect(60, 130, 375, 19));
    QCOMPARE(page->ProgressBar->maximum(), 100);

    page->ShowPage();
    QCOMPARE(page->BannerF->StepLabel->text(), QStringLiteral("Creating your Screen Saver"));
    QCOMPARE(page->BannerF->DescrLabel->text(),
             QStringLiteral("Lumivane is creating your screen saver."));
    QVERIFY(!wizard->BackButton->isEnabled());
    QVERIFY(!wizard->NextButton->isEnabled());
    QCOMPARE(page->ProgressBar->value(), 0);
  }

  // Next on the Name page builds the same bytes as lvbuild and shows the Finish page. A new
  // show shrinks photos larger than the screen: lvbuild's --fit.
  void normalBuildMatchesLvbuildAndShowsFinish() {
    QFile::remove(QString::fromStdString(output));
    wizard->NameFrame->ShowPage();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->FinishFrame);
    QVERIFY(errors.isEmpty());
    QCOMPARE(wizard->CompilerFrame->StatusLabel->text(), QStringLiteral("Successfully Compiled."));

    QVERIFY(ReadFile(output) == LvbuildShow({.FitToScreen = true}));
  }

  // The build takes its paths from the show document, whatever the boxes show.
  void buildTakesThePathsFromTheDocument() {
    const std::string elsewhere = Path("Elsewhere.scr");
    wizard->NameFrame->ShowPage();
    wizard->Show.OutputFile = elsewhere;
    wizard->Show.SoundFile.clear();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->FinishFrame);
    QVERIFY(!fs::exists(output));
    QVERIFY(fs::is_regular_file(elsewhere));
    const int withoutSound = 5000 + static_cast<int>(fs::file_size(photoA) + fs::file_size(photoB));
    QCOMPARE(wizard->CompilerFrame->ProgressBar->maximum(), withoutSound);
    QTest::mouseClick(wizard->FinishFrame->Test, Qt::LeftButton);
    QCOMPARE(opened, std::vector<std::string>{elsewhere});
  }

  void barIsFullAtTheEndWithoutSound() {
    wizard->SoundFrame->WavFile->clear();
    wizard->NameFrame->ShowPage();
    wizard->NameFrame->NextClick();
    const auto size = [](const std::string& path) { return static_cast<int>(fs::file_size(path)); };
    QCOMPARE(wizard->CompilerFrame->ProgressBar->maximum(), 5000 + size(photoA) + size(photoB));
    QCOMPARE(wizard->CompilerFrame->ProgressBar->value(),
             wizard->CompilerFrame->ProgressBar->maximum());
  }

  // Preview builds into a per-user folder that did not exist, returns to the Photos page and
  // has the shell open the preview.
  void previewBuildReturnsToPhotos() {
    wizard->PhotosFrame->ShowPage();
    QTest::mouseClick(wizard->PreviewButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->PhotosFrame);
    QVERIFY(errors.isEmpty());
    const std::string preview = lv::platform::PreviewFilePath();
    QVERIFY(fs::is_regular_file(preview));
    QCOMPARE(opened, std::vector<std::string>{preview});
    QVERIFY(wizard->PreviewButton->isEnabled());
    QCOMPARE(lv::SlideList, slides);
  }

  // While the build lets clicks run, only Cancel is live: a second build cannot start.
  void onlyCancelIsLiveDuringABuild() {
    wizard->PhotosFrame->ShowPage();
    bool seen = false;
    QTimer::singleShot(0, wizard, [&] {
      seen = true;
      QVERIFY(wizard->CompilerFrame->isVisible());
      QVERIFY(!wizard->PreviewButton->isEnabled());
      QVERIFY(!wizard->BackButton->isEnabled());
      QVERIFY(!wizard->NextButton->isEnabled());
      QVERIFY(wizard->CancelButton->isEnabled());
    });
    QTest::mouseClick(wizard->PreviewButton, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(opened.size(), 1u);
  }

  void failureKeepsTheWizardOnItsPage_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("failing");  // what is made to fail; the error must name it
    QTest::newRow("normal, photo missing") << false << "photo";
    QTest::newRow("normal, runtime missing") << false << "runtime";
    QTest::newRow("normal, folder missing") << false << "output";
    QTest::newRow("normal, output is the runtime") << false << "same";
    QTest::newRow("normal, sound not a WAV") << false << "sound";
    QTest::newRow("preview, sound not a WAV") << true << "sound";
    QTest::newRow("preview, photo missing") << true << "photo";
    QTest::newRow("preview, runtime missing") << true << "runtime";
  }

  void failureKeepsTheWizardOnItsPage() {
    QFETCH(bool, preview);
    QFETCH(QString, failing);
    std::string named;
    if (failing == "photo") {
      named = Path("gone.jpg");
      lv::SlideList.push_back({named});
    } else if (failing == "runtime") {
      lv::platform::UseInstallFolder(Path("none") + "/");
      named = Path("none/Lumivane.scr");
    } else if (failing == "sound") {
      named = sound;
      WriteFile(sound, lv::fixtures::MakeJpeg(8, 8, {1, 2, 3}));
    } else if (failing == "same") {
      named = runtime;
      wizard->NameFrame->FileName->setText(QString::fromStdString(named));
    } else {
      named = Path("none/Show.scr");
      wizard->NameFrame->FileName->setText(QString::fromStdString(named));
    }
    const lv::TPOrder before = lv::SlideList;
    lv::platform::EnsurePreviewFolder();
    WriteFile(output, {1, 2, 3});
    WriteFile(lv::platform::PreviewFilePath(), {4, 5, 6});
    const auto names = Names(dir->path());
    const auto previewNames = Names(PreviewFolder());

    if (preview) {
      wizard->PhotosFrame->ShowPage();
      QTest::mouseClick(wizard->PreviewButton, Qt::LeftButton);
      ExpectPage(*wizard, wizard->PhotosFrame);
      QVERIFY(wizard->PreviewButton->isEnabled());
      QVERIFY(opened.empty());
    } else {
      wizard->NameFrame->ShowPage();
      wizard->NameFrame->NextClick();
      ExpectPage(*wizard, wizard->NameFrame);
      QVERIFY(wizard->BackButton->isEnabled());
    }
    QVERIFY(wizard->isVisible());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().startsWith(QString::fromStdString(named) + ": "),
             qPrintable(errors.front()));
    QCOMPARE(lv::SlideList, before);
    QCOMPARE(Names(dir->path()), names);
    QCOMPARE(Names(PreviewFolder()), previewNames);
    QVERIFY(ReadFile(output) == Bytes({1, 2, 3}));
    QVERIFY(ReadFile(lv::platform::PreviewFilePath()) == Bytes({4, 5, 6}));
    QVERIFY(ReadFile(runtime) == Bytes(5000, 0x7F));
    QVERIFY(wizard->CompilerFrame->StatusLabel->text() != "Successfully Compiled.");
  }

  // The Name page's choices reach the show: the chosen runtime first (a preview always plays
  // here, so it is built for this system), then the very bytes lvbuild writes after its
  // runtime with the options checked, whose bits of Reserved are all that differs.
  void choicesReachTheShow_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("other");  // the show is for the other system
    QTest::addColumn<bool>("fit");
    QTest::addColumn<bool>("fade");
    QTest::addColumn<bool>("shuffle");
    QTest::newRow("this system") << false << false << false << false << false;
    QTest::newRow("this system, fit") << false << false << true << false << false;
    QTest::newRow("this system, fade") << false << false << false << true << false;
    QTest::newRow("this system, shuffle") << false << false << false << false << true;
    QTest::newRow("other system") << false << true << false << false << false;
    QTest::newRow("other system, fit") << false << true << true << false << false;
    QTest::newRow("other system, every option") << false << true << true << true << true;
    QTest::newRow("preview with the other system chosen, fit")
        << true << true << true << false << false;
    QTest::newRow("preview, fade and shuffle") << true << false << false << true << true;
  }
  void choicesReachTheShow() {
    QFETCH(bool, preview);
    QFETCH(bool, other);
    QFETCH(bool, fit);
    QFETCH(bool, fade);
    QFETCH(bool, shuffle);
    wizard->NameFrame->FitToScreen->setChecked(fit);
    wizard->NameFrame->Fade->setChecked(fade);
    wizard->NameFrame->Shuffle->setChecked(shuffle);
    wizard->NameFrame->Target->setCurrentIndex(other ? 1 : 0);
    std::string built = output;
    if (preview) {
      wizard->PhotosFrame->ShowPage();
      QTest::mouseClick(wizard->PreviewButton, Qt::LeftButton);
      ExpectPage(*wizard, wizard->PhotosFrame);
      built = lv::platform::PreviewFilePath();
    } else {
      wizard->NameFrame->ShowPage();
      QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
      ExpectPage(*wizard, wizard->FinishFrame);
    }
    QVERIFY(errors.isEmpty());
    const Bytes head = other && !preview ? otherRuntime : ReadFile(runtime);
    const Bytes show = ReadFile(built);
    Bytes expected = LvbuildShow({fit, fade, shuffle});
    QVERIFY(expected.size() > 5000);
    expected.erase(expected.begin(), expected.begin() + 5000);
    expected.insert(expected.begin(), head.begin(), head.end());
    QVERIFY(show == expected);
  }

  // After a show for the other system the Finish page offers no Install, and Test only for a
  // Windows show on Linux where Wine is installed; Test hands the show to the shell's "open",
  // which starts it under Wine.
  void finishPageFollowsTheTarget_data() {
    QTest::addColumn<bool>("other");  // the show is for the other system
    QTest::addColumn<bool>("wine");
    QTest::newRow("this system, no Wine") << false << false;
    QTest::newRow("other system, Wine installed") << true << true;
    QTest::newRow("other system, no Wine") << true << false;
  }
  void finishPageFollowsTheTarget() {
    QFETCH(bool, other);
    QFETCH(bool, wine);
    lv::fixtures::TempDir bin;
    if (wine) {
      const std::string program = (bin.path() / "wine").string();
      WriteFile(program, Bytes{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
      fs::permissions(program, fs::perms::owner_all);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString("/nonexistent:" + bin.path().string()));
    wizard->NameFrame->Target->setCurrentIndex(other ? 1 : 0);
    wizard->NameFrame->ShowPage();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->FinishFrame);
    const bool install = wizard->FinishFrame->Install->isEnabled();
    const bool test = wizard->FinishFrame->Test->isEnabled();
    QTest::mouseClick(wizard->FinishFrame->Test, Qt::LeftButton);
    qputenv("PATH", path);
    QCOMPARE(install, !other);
    QCOMPARE(test, !other || (wine && lv::kOtherSystem == lv::ShowTarget::Windows));
    QCOMPARE(opened, test ? std::vector<std::string>{output} : std::vector<std::string>{});

    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);  // Edit, then a show for here
    wizard->NameFrame->Target->setCurrentIndex(0);
    wizard->PhotosFrame->HidePage();
    wizard->NameFrame->ShowPage();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    QVERIFY(wizard->FinishFrame->Install->isEnabled());
    QVERIFY(wizard->FinishFrame->Test->isEnabled());
  }

  // Cancel during a build stops it, leaves the output as it was and closes the wizard.
  void cancelStopsTheBuildAndClosesTheWizard() {
    WriteFile(output, {1, 2, 3});
    const auto names = Names(dir->path());
    wizard->NameFrame->ShowPage();
    QTimer::singleShot(0, wizard,
                       [this] { QTest::mouseClick(wizard->CancelButton, Qt::LeftButton); });
    wizard->NameFrame->NextClick();
    QVERIFY(!wizard->isVisible());
    QVERIFY(errors.isEmpty());
    QCOMPARE(Names(dir->path()), names);
    QVERIFY(ReadFile(output) == Bytes({1, 2, 3}));
    QVERIFY(wizard->CompilerFrame->StatusLabel->text() != "Successfully Compiled.");
  }

#ifndef _WIN32
  void endingSignalStopsTheBuildAsCancelDoes_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
  }

  // A logout, a shutdown or Ctrl+C during a build of large photos stops it as Cancel does:
  // the output stays as it was and nothing is left beside it. Then the signal is raised
  // again, so that the wizard ends as it was asked to; here a handler of the test's takes it.
  void endingSignalStopsTheBuildAsCancelDoes() {
    QFETCH(int, signal);
    static volatile std::sig_atomic_t raisedAgain;
    raisedAgain = 0;
    struct sigaction test {
    }, saved{};
    test.sa_handler = [](int caught) { raisedAgain = caught; };
    ::sigaction(signal, &test, &saved);

    lv::SlideList = {{photoA}, { Path("large.jpg") }};
    WriteFile(lv::SlideList[1].ImageFile, Bytes(32 << 20, 0x5A));
    WriteFile(output, {1, 2, 3});
    const auto names = Names(dir->path());
    wizard->NameFrame->ShowPage();
    QTimer::singleShot(0, wizard, [signal] { std::raise(signal); });
    wizard->NameFrame->NextClick();
    ::sigaction(signal, &saved, nullptr);

    QCOMPARE(static_cast<int>(raisedAgain), signal);
    QVERIFY(!wizard->isVisible());
    QVERIFY(errors.isEmpty());
    QCOMPARE(Names(dir->path()), names);
    QVERIFY(ReadFile(output) == Bytes({1, 2, 3}));
  }
#endif

 private:
  std::string Path(const std::string& name) const {
    return (dir->path() / name).string();
  }
  // The show lvbuild builds for this system from the slides and the sound, with the flag of
  // each option asked for; empty when it fails. Windows has no lvbuild: there, the runtime
  // followed by the payload of these slides as the show file's layout has it.
  Bytes LvbuildShow(const lv::ShowOptions& options) const {
#ifdef _WIN32
    const lv::show::TOrder order = {
        {0, 5, 0x000C0B0A},
        {1, lv::kDefaultTime, lv::kDefaultColor},
        {0, 65535, 0x00FFFFFF},
    };
    Bytes show = ReadFile(runtime);
    const std::uint8_t reserved = (options.FitToScreen ? lv::show::kReservedFitToScreen : 0) |
                                  (options.Fade ? lv::show::kReservedFade : 0) |
                                  (options.Shuffle ? lv::show::kReservedShuffle : 0);
    const Bytes payload = lv::testing::Payload(order, {ReadFile(photoA), ReadFile(photoB)},
                                               ReadFile(sound), reserved);
    show.insert(show.end(), payload.begin(), payload.end());
    return show;
#else
    const std::string cli = Path("Cli.scr");
    std::vector<std::string> args = {LVBUILD_PATH, "-o",
                                     cli,          "--sound",
                                     sound,        "--runtime",
                                     runtime,      photoA + ":5:0A0B0C",
                                     photoB,       photoA + ":65535:FFFFFF"};
    if (options.FitToScreen) args.push_back("--fit");
    if (options.Fade) args.push_back("--fade");
    if (options.Shuffle) args.push_back("--shuffle");
    const lv::testing::Outcome lvbuild = lv::testing::Run(args, run->path());
    return lvbuild.exit == 0 ? ReadFile(cli) : Bytes();
#endif
  }

  std::unique_ptr<lv::fixtures::TempDir> run, dir;
  std::string runtime, photoA, photoB, sound, output;
  Bytes otherRuntime;
  lv::TPOrder slides;
  QStringList errors;
  std::vector<std::string> opened;
  TWizardForm* wizard = nullptr;
};

QTEST_MAIN(CompilerTest)
#include "CompilerTest.moc"
