#include "wizard/Look.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

#include "platform/System.h"

namespace lv {
namespace {

// Registers tahoma.ttf from the first folder that holds it. Its bold sister tahomabd.ttf
// stays out: it has the bold widths but strokes as thin as the regular's, so at 11 pixels it
// does not read as bold; Qt emboldens the regular face instead.
void RegisterTahoma() {
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return;
  const QString folders[] = {QFile::decodeName(platform::InstallFolder().c_str()),
                             QStringLiteral("/usr/share/wine/fonts/")};
  for (const QString& folder : folders) {
    if (QFontDatabase::addApplicationFont(folder + QStringLiteral("tahoma.ttf")) >= 0) return;
  }
}

}  // namespace

QFont WizardFont(int pixelHeight, bool bold) {
  static const bool registered = (RegisterTahoma(), true);
  (void)registered;
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

}  // namespace lv
