// lvWizard: walks the user from photos to a built, previewed, tested and installed show.
#include <QApplication>

#include "About.h"
#include "LumivaneVersion.h"
#include "WMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(lv::version::kWizardDescription));
  QApplication::setApplicationVersion(QString::fromLatin1(lv::version::kWizardVersion));
  TWizardForm wizard;
  TAboutForm about;
  wizard.show();
  return QApplication::exec();
}
