// Fuzzes the .url link file filter with the link file sitting in a real folder that holds a
// help page, a subfolder and a symbolic link leading out; "{folder}" in the input stands for
// that folder's path, which changes from run to run. Whatever passes must be the file's own
// URL= value with one of the schemes that are let through.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/linux/Shell.h"
#include "tests/support/Fixtures.h"

namespace {

const std::string& LinkFolder() {
  static const lv::fixtures::TempDir dir;
  static const std::string folder = [] {
    const std::filesystem::path path = dir / "Lumivane dir";
    std::filesystem::create_directories(path / "docs");
    lv::fixtures::WriteFile(path / "Readme.htm", {'x'});
    lv::fixtures::WriteFile(dir / "secret.txt", {'x'});
    std::filesystem::create_symlink(dir / "secret.txt", path / "escape.htm");
    return path.string();
  }();
  return folder;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string content(reinterpret_cast<const char*>(data), size);
  const std::string placeholder = "{folder}";
  for (std::size_t at = content.find(placeholder); at != std::string::npos;
       at = content.find(placeholder, at + LinkFolder().size()))
    content.replace(at, placeholder.size(), LinkFolder());
  const auto target = lv::platform::UrlFileTarget(content, LinkFolder());
  if (!target) return 0;
  const bool scheme = StartsWithNoCase(*target, "http://") ||
                      StartsWithNoCase(*target, "https://") ||
                      StartsWithNoCase(*target, "mailto:") || StartsWithNoCase(*target, "file://");
  if (!scheme || content.find(*target) == std::string::npos) __builtin_trap();
  return 0;
}
