// lvWizard: walks the user from photos to a built, previewed, tested and installed show.
#include <QApplication>

#include "About.h"
#include "WMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumivane Wizard"));
  TWizardForm wizard;
  TAboutForm about;
  wizard.show();
  return QApplication::exec();
}
