// What install registers with Windows besides the Start menu: the product's entry in the
// user's list of installed programs.
#include <windows.h>

#include "LumivaneVersion.h"
#include "platform/windows/Wide.h"
#include "uninstaller/Removal.h"

namespace lv::uninstall {

void RemoveSystemEntries() {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, platform::Wide(version::kUninstallKey).c_str());
}

}  // namespace lv::uninstall
