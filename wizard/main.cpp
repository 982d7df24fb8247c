// lvWizard: walks the user from photos to a built, previewed, tested and installed show.
#include <QApplication>

#include "LumivaneVersion.h"
#ifndef _WIN32
#include "builder/BuildSignals.h"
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
  TWizardForm wizard;
  TAboutForm about;
  wizard.show();
  return QApplication::exec();
}
