/*
 * Carries out the removal once the question is answered. Menu entries and installed files are
 * deleted by lists of names, so other files in those folders stay.
 */
#include "uninstaller/Removal.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/System.h"

namespace lv::uninstall {

std::string MenuFolderPath;

void ReadMenuFolder() {
  MenuFolderPath = platform::MenuFolder();
}

void RemoveStartMenuGroup() {
  platform::RemoveNamesIn(MenuFolderPath, kMenuEntries);
  // Succeeds only when the folder is empty by now.
  platform::RemoveEmptyFolder(MenuFolderPath);
}

void RemoveInstalledFiles(const std::string& ownPath) {
  platform::RemoveNamesIn(platform::FolderPart(ownPath), kInstalledFiles);
}

void Uninstall(Answer answer, const std::string& ownPath) {
  if (answer != Answer::Yes) return;
  ReadMenuFolder();
  // Needs MenuFolderPath, which is empty until ReadMenuFolder has run.
  RemoveStartMenuGroup();
  RemoveSystemEntries();
  RemoveInstalledFiles(ownPath);
}

}  // namespace lv::uninstall
