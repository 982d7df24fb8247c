/*
 * Completes and checks the path of a show file by its extension, name and folder, without creating
 * anything.
 */
#include "builder/ShowPath.h"

#include <algorithm>
#include <cctype>

#include "platform/Paths.h"

namespace lv {

namespace {
constexpr const char* kShowExtension = ".scr";
}

std::string WithShowExtension(const std::string& chosen) {
  std::string extension = platform::ExtensionPart(chosen);
  // Only this copy is lowered for the comparison; the chosen path keeps its own letter case. The
  // unsigned char parameter matters because std::tolower is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == kShowExtension ? chosen : chosen + kShowExtension;
}

bool IsUsableShowPath(const std::string& path) {
  return platform::DirectoryExists(platform::FolderPart(path)) &&
         platform::NamePart(path).size() > 4 && platform::ExtensionPart(path) == kShowExtension;
}

}  // namespace lv
