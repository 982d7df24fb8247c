// lvWizard: walks the user from photos to a built, previewed, tested and installed show. On
// Linux, "lvWizard --screen-saver-settings SHOW" (the shell's "install" verb) opens the
// Screen Saver settings for SHOW instead.
#include <QApplication>

#include "LumivaneVersion.h"
#ifndef _WIN32
#include "builder/BuildSignals.h"
#include "platform/linux/Shell.h"
#include "wizard/LocalPath.h"
#include "wizard/ScreenSaverSettings.h"
#endif
#include "wizard/About.h"
#include "wizard/WMain.h"

LUMIVANE_VERSION_RESOURCE(lv::version::kWizardResource);

int main(int argc, char* argv[]) {
#ifndef _WIN32
  // Past the file size limit a build's write then fails with EFBIG and the build cleans up
  // and says so, instead of the wizard ending with a temporary file left behind; a closed
  // pipe on stderr cannot end the wizard half-way through a build either.
  lv::IgnoreWriteSignals();
#endif
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(lv::version::kWizardDescription));
  QApplication::setApplicationVersion(QString::fromLatin1(lv::version::kWizardVersion));
#ifndef _WIN32
  if (const QStringList args = QApplication::arguments();
      args.size() == 3 && args[1] == QLatin1String(lv::platform::kScreenSaverSettingsOption)) {
    lv::OpenScreenSaverSettings(lv::LocalPath(args[2]));
    return QApplication::exec();
  }
#endif
  TWizardForm wizard;
  TAboutForm about;
  wizard.show();
  return QApplication::exec();
}
