#include "wizard/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QString>

#ifndef _WIN32
#include "platform/System.h"
#include "wizard/LocalPath.h"
#endif

namespace lv {
namespace {

#ifndef _WIN32
// Registers tahoma.ttf from the first folder that holds it. Its bold sister tahomabd.ttf
// stays out: it has the bold widths but strokes as thin as the regular's, so at 11 pixels it
// does not read as bold; Qt emboldens the regular face instead.
void RegisterTahoma() {
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return;
  const QString folders[] = {ShownPath(platform::InstallFolder()),
                             QStringLiteral("/usr/share/wine/fonts/")};
  for (const QString& folder : folders) {
    if (QFontDatabase::addApplicationFont(folder + QStringLiteral("tahoma.ttf")) >= 0) return;
  }
}
#endif

}  // namespace

QFont WizardFont(int pixelHeight, bool bold) {
#ifndef _WIN32
  static const bool registered = (RegisterTahoma(), true);
  (void)registered;
#endif
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void UseWizardFont() {
  QApplication::setFont(WizardFont());
}

}  // namespace lv
