#include "platform/Paths.h"

#include "platform/Files.h"

namespace lv::platform {
namespace {

// Where a path's name part begins: after the last separator. Windows takes '\\' as well as
// '/', and the ':' of a drive ("C:name" lies in drive C's current folder).
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\:";
#else
constexpr std::string_view kSeparators = "/";
#endif

}  // namespace

std::string NamePart(std::string_view path) {
  const auto slash = path.find_last_of(kSeparators);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderPart(std::string_view path) {
  const auto slash = path.find_last_of(kSeparators);
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtensionPart(std::string_view path) {
  const std::string name = NamePart(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool FileExists(const std::string& path) {
  FileInfo info;
  return LookAt(path, info) && info.Kind != FileKind::Folder;
}

bool DirectoryExists(const std::string& path) {
  FileInfo info;
  return LookAt(path, info) && info.Kind == FileKind::Folder;
}

}  // namespace lv::platform
