/*
 * Works out the current user's folders from the environment, with fallbacks under the home folder,
 * and creates missing ones on request. Each path is built afresh on every call, so a changed
 * variable shows at once. The path functions create nothing; callers need the Ensure functions
 * before writing there.
 */
#include "platform/linux/UserDirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/Paths.h"
#include "platform/System.h"

namespace lv::platform {
namespace {

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // The XDG rules ignore relative paths.
  return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

}  // namespace

std::string HomeDir() {
  // An empty HOME counts as unset; a relative one is taken as it is.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw != nullptr && pw->pw_dir != nullptr ? std::string(pw->pw_dir) : std::string("/");
}

std::string DataHome() {
  return EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share");
}

std::string CacheHome() {
  return EnvOr("XDG_CACHE_HOME", HomeDir() + "/.cache");
}

std::string ConfigHome() {
  return EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config");
}

// With HOME=/home/u and no XDG variables set, this gives /home/u/.cache/lumivane.
std::string UserRunFolder() {
  return EnvOr("XDG_RUNTIME_DIR", CacheHome()) + "/lumivane";
}

// UserRunFolder() + "/Preview.scr".
std::string PreviewFilePath() {
  return UserRunFolder() + "/Preview.scr";
}

bool EnsurePreviewFolder() {
  return EnsurePrivateFolder(UserRunFolder());
}

// The desktop menu folder of the product: DataHome()/applications/Lumivane/.
std::string MenuFolder() {
  return DataHome() + "/applications/Lumivane/";
}

bool EnsurePrivateFolder(const std::string& path) {
  // An existing folder keeps its permissions; 0700 is only for folders created here, missing
  // parents included.
  if (DirectoryExists(path)) return true;
  std::string parent = FolderPart(path);
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  if (!parent.empty() && parent != path && !DirectoryExists(parent)) {
    if (!EnsurePrivateFolder(parent)) return false;
  }
  // EEXIST covers another process creating the folder first; the final check rejects a plain file
  // of that name.
  return (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && DirectoryExists(path);
}

}  // namespace lv::platform
