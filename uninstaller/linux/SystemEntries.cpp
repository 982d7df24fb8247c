// What install registers with a Linux desktop besides the menu: the manual pages and the MIME
// types of shows, after which the user's MIME database and the menu's cache of MIME types are
// made again without them; and the screen saver a user may have installed: the watcher is
// stopped, its autostart entry and settings file removed. The shows the Screen Saver settings
// kept are the user's and stay.
#include <cstdio>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/linux/Shell.h"
#include "platform/linux/UserDirs.h"
#include "saver/SaverInstall.h"
#include "uninstaller/Removal.h"

namespace lv::uninstall {

void RemoveSystemEntries() {
  platform::RemoveNamesIn(platform::DataHome() + "/man/man1", kManualPages);
  const std::string mime = platform::DataHome() + "/mime";
  platform::RemoveNamesIn(mime + "/packages", kMimePackages);
  // Each finishes on its own after the uninstaller has ended; where the program is missing,
  // the types stay known until the next program that installs one makes the cache again.
  if (platform::DirectoryExists(mime + "/packages")) {
    platform::SpawnDetached({"update-mime-database", mime});
  }
  const std::string applications = platform::DataHome() + "/applications";
  if (platform::DirectoryExists(applications)) {
    platform::SpawnDetached({"update-desktop-database", applications});
  }
  // Nothing more can be done here for what is left than to say so.
  for (const auto& left : saver::Uninstall()) std::fprintf(stderr, "Uninstall: %s\n", left.c_str());
}

}  // namespace lv::uninstall
