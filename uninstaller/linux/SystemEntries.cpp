// What install registers with a Linux desktop besides the menu: the manual pages; and the
// screen saver a user may have installed: the watcher is stopped, its autostart entry and
// settings file removed.
#include "platform/Files.h"
#include "platform/linux/UserDirs.h"
#include "saver/SaverInstall.h"
#include "uninstaller/Removal.h"

namespace lv::uninstall {

void RemoveSystemEntries() {
  platform::RemoveNamesIn(platform::DataHome() + "/man/man1", kManualPages);
  saver::Uninstall();
}

}  // namespace lv::uninstall
