// The install folder: the same rule on every system, from the running executable's path.
#include "platform/Paths.h"
#include "platform/System.h"

namespace lv::platform {
namespace {

std::string& ChosenInstallFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string InstallFolder() {
  const std::string& chosen = ChosenInstallFolder();
  return chosen.empty() ? FolderPart(OwnExecutablePath()) : chosen;
}

void UseInstallFolder(std::string folder) {
  ChosenInstallFolder() = std::move(folder);
}

}  // namespace lv::platform
