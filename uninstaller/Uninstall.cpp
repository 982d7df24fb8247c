// Uninstall: asks once whether to remove Lumivane and, on Yes, deletes the product's menu
// entries and its files beside this program. Always ends with exit code 0.
#include <QApplication>

#include "Confirm.h"
#include "LumivaneVersion.h"
#include "SelfPath.h"

LUMIVANE_VERSION_RESOURCE(lv::version::kUninstallerResource);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lv::uninstall::Uninstall(lv::uninstall::AskConfirmation(), lv::platform::OwnExecutablePath());
  return 0;
}
