// What install registers with a Linux desktop besides the menu: the manual pages.
#include "platform/Files.h"
#include "platform/linux/UserDirs.h"
#include "uninstaller/Removal.h"

namespace lv::uninstall {

void RemoveSystemEntries() {
  platform::RemoveNamesIn(platform::DataHome() + "/man/man1", kManualPages);
}

}  // namespace lv::uninstall
