#include "platform/Paths.h"

#include "platform/Files.h"

namespace lv::platform {

std::string NamePart(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderPart(std::string_view path) {
  const auto slash = path.rfind('/');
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
