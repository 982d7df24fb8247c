// Name, folder and extension parts of a path, and simple questions about files.
// The name part is the text after the last separator, the folder part everything up to and
// including it. The separator is '/'; on Windows also '\\' and a drive's ':'.
#pragma once

#include <string>
#include <string_view>

namespace lv::platform {

// Text after the last separator; the whole text when it has none.
std::string NamePart(std::string_view path);
// Text up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path);
// From the last '.' of the name part, dot included; empty when the name part has no dot.
std::string ExtensionPart(std::string_view path);

// True only for an existing file that is not a folder; false for an empty path.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

}  // namespace lv::platform
