// The wizard's Preview on a real X server: the click builds the per-user preview show and
// the shell starts it full screen; a key ends it. Run under with-xvfb (640 x 480).
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/System.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Process.h"
#include "tests/support/XScreen.h"
#include "wizard/About.h"
#include "wizard/Dialogs.h"
#include "wizard/Photos.h"
#include "wizard/WMain.h"

namespace {

using namespace std::chrono_literals;
using lv::fixtures::Near;
using lv::fixtures::Rgb;

// The ids of running processes started from the file at path.
std::vector<int> ProcessesOf(const std::string& path) {
  std::vector<int> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string argv0;
    if (std::getline(cmdline, argv0, '\0') && argv0 == path) found.push_back(std::stoi(name));
  }
  return found;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    QTest::qWait(10);
  }
  return condition();
}

}  // namespace

class PreviewE2ETest : public QObject {
  Q_OBJECT
 private slots:
  void previewStartsTheShowAndAKeyEndsIt() {
    lv::testing::XScreen screen;
    QVERIFY2(screen.Connected(), "run under tests/e2e/with-xvfb");
    lv::fixtures::TempDir dir;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.path().string()));
    const std::string photo = (dir / "Photo.jpg").string();
    lv::fixtures::WriteFile(photo, lv::fixtures::MakeJpeg(160, 120, {200, 40, 40}));

    lv::platform::UseInstallFolder(LUMIVANE_INSTALL_FOLDER);  // where the runtime file is
    TWizardForm wizard;
    TAboutForm about;
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QTest::mouseClick(wizard.NextButton, Qt::LeftButton);
    lv::dialogs::TestHooks hooks;
    hooks.file = [&](const lv::dialogs::FileDialogSpec&) {
      return QStringList{QString::fromStdString(photo)};
    };
    lv::dialogs::SetTestHooks(hooks);
    wizard.PhotosFrame->mAddClick();
    QVERIFY(wizard.PreviewButton->isVisible() && wizard.PreviewButton->isEnabled());
    screen.MovePointer(5, 5);

    QTest::mouseClick(wizard.PreviewButton, Qt::LeftButton);
    const std::string preview = wizard.PreviewFileName();
    QVERIFY(std::filesystem::exists(preview));
    QVERIFY(WaitFor([&] { return !ProcessesOf(preview).empty(); }, 10s));
    // The show covers the screen with the slide's default colour around the photo.
    const Rgb defaultColour{56, 69, 231};
    const bool shown = WaitFor([&] { return Near(screen.Pixel(5, 5), defaultColour); }, 15s);
    const Rgb seen = screen.Pixel(5, 5);
    QVERIFY2(shown, qPrintable(QStringLiteral("pixel (%1,%2,%3), show processes: %4")
                                   .arg(seen.r)
                                   .arg(seen.g)
                                   .arg(seen.b)
                                   .arg(ProcessesOf(preview).size())));
    QVERIFY(wizard.PhotosFrame->isVisible());  // the wizard is back on its Photos page

    QCOMPARE(lv::testing::Process({"/usr/bin/xdotool", "key", "a"}).Wait(), 0);
    QVERIFY(WaitFor([&] { return ProcessesOf(preview).empty(); }, 10s));
    lv::dialogs::SetTestHooks({});
    qunsetenv("XDG_RUNTIME_DIR");
  }
};

QTEST_MAIN(PreviewE2ETest)
#include "PreviewE2ETest.moc"
