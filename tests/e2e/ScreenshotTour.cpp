// Walks the wizard on a real X server and photographs the screen on each page and with the
// about box: lvscreenshots OUTPUT_FOLDER PHOTO.jpg... (run by scripts/screenshots under
// Xvfb; the screen is the wizard's size, so the root window is the wizard).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "platform/System.h"
#include "wizard/About.h"
#include "wizard/Compiler.h"
#include "wizard/Dialogs.h"
#include "wizard/Finish.h"
#include "wizard/Name.h"
#include "wizard/Photos.h"
#include "wizard/Sound.h"
#include "wizard/WMain.h"
#include "wizard/Welcome.h"

namespace {

QString outFolder;

// Lets the window paint, then saves the root window as a small PNG.
bool Snap(const char* name) {
  QEventLoop settle;
  QTimer::singleShot(400, &settle, &QEventLoop::quit);
  settle.exec();
  const QString file = outFolder + "/" + name + ".png";
  return QProcess::execute("import", {"-window", "root", "-strip", "+dither", "-colors", "255",
                                      "PNG8:" + file}) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  outFolder = QString::fromLocal8Bit(argv[1]);
  QStringList photos;
  for (int i = 2; i < argc; ++i) photos << QString::fromLocal8Bit(argv[i]);

  lv::platform::UseInstallFolder(LUMIVANE_INSTALL_FOLDER);
  TWizardForm wizard;
  TAboutForm about;
  wizard.show();
  bool ok = Snap("welcome");

  about.show();
  ok = Snap("about") && ok;
  about.hide();

  wizard.NextButton->click();
  lv::dialogs::TestHooks hooks;
  hooks.file = [&](const lv::dialogs::FileDialogSpec&) { return photos; };
  lv::dialogs::SetTestHooks(hooks);
  wizard.PhotosFrame->mAddClick();
  wizard.PhotosFrame->PhotosList->setCurrentItem(wizard.PhotosFrame->PhotosList->topLevelItem(1));
  ok = Snap("photos") && ok;

  wizard.NextButton->click();
  wizard.SoundFrame->WavFile->setText(QDir::homePath() + "/Music/Waves.wav");
  ok = Snap("sound") && ok;

  wizard.NextButton->click();
  wizard.NameFrame->FileName->setText(QDir::homePath() + "/Holidays.scr");
  ok = Snap("name") && ok;

  // The progress page as a build shows it halfway through the photos, then the Finish page.
  wizard.NameFrame->HidePage();
  wizard.CompilerFrame->ShowPage();
  wizard.CompilerFrame->SetStatus("Writting jpg entries...");
  wizard.CompilerFrame->ProgressBar->setRange(0, 100);
  wizard.CompilerFrame->ProgressBar->setValue(62);
  ok = Snap("progress") && ok;
  wizard.CompilerFrame->HidePage();
  wizard.FinishFrame->ShowPage();
  ok = Snap("finish") && ok;
  return ok ? 0 : 1;
}
