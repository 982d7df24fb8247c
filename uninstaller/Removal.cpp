#include "uninstaller/Removal.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/linux/UserDirs.h"

namespace lv::uninstall {

std::string MenuFolderPath;

namespace {

// Unlinks each name inside folder. The folder is opened once, without following a
// symbolic link in its own place, and each name is unlinked relative to it: a name that is
// a symbolic link is removed itself, never its target, and a name that is a folder stays.
template <std::size_t N>
void DeleteNames(std::string folder, const std::array<const char*, N>& names) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  for (const char* name : names) ::unlinkat(dir, name, 0);
  ::close(dir);
}

}  // namespace

void ReadMenuFolder() {
  MenuFolderPath = platform::MenuFolder();
}

void RemoveStartMenuGroup() {
  DeleteNames(MenuFolderPath, kMenuEntries);
  // Succeeds only when the folder is empty by now.
  ::rmdir(MenuFolderPath.c_str());
}

void RemoveManualPages() {
  DeleteNames(platform::DataHome() + "/man/man1", kManualPages);
}

void RemoveInstalledFiles(const std::string& ownPath) {
  DeleteNames(platform::FolderPart(ownPath), kInstalledFiles);
}

void Uninstall(Answer answer, const std::string& ownPath) {
  if (answer != Answer::Yes) return;
  ReadMenuFolder();
  RemoveStartMenuGroup();
  RemoveManualPages();
  RemoveInstalledFiles(ownPath);
}

}  // namespace lv::uninstall
