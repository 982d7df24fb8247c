/*
 * Takes the install folder from the target of /proc/self/exe, unless a folder set earlier in the
 * process overrides it.
 */
#include "SelfPath.h"

#include <unistd.h>

#include <climits>

#include "Paths.h"

namespace lv::platform {

std::string OwnExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink writes no terminating zero, so n alone marks the end.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

namespace {

std::string& ChosenInstallFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string InstallFolder() {
  const std::string& chosen = ChosenInstallFolder();
  // With none chosen, /opt/lv/show gives /opt/lv/, so a bare name can be appended directly.
  return chosen.empty() ? FolderPart(OwnExecutablePath()) : chosen;
}

void UseInstallFolder(std::string folder) {
  ChosenInstallFolder() = std::move(folder);
}

}  // namespace lv::platform
