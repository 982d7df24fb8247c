// Uninstall: asks once whether to remove Lumivane and, on Yes, deletes the product's menu
// entries and its files beside this program. Always ends with exit code 0.
#include <QApplication>

#include "LumivaneVersion.h"
#include "platform/System.h"
#include "uninstaller/Confirm.h"

LUMIVANE_VERSION_RESOURCE(lv::version::kUninstallerResource);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lv::uninstall::Uninstall(lv::uninstall::AskConfirmation(), lv::platform::OwnExecutablePath());
  return 0;
}
