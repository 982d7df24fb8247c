// The user's places on Windows: the preview show in the user's temporary folder, the menu
// folder in the user's own Start-menu programs. (The Windows directory, where older systems
// kept both, is not the user's to write, and its Start Menu folder is long gone.)
#include <shlobj.h>
#include <windows.h>

#include "platform/System.h"
#include "platform/windows/Wide.h"

namespace lv::platform {
namespace {

// GetTempPathW's folder, ending in a separator; empty if the system gives none.
std::wstring TempFolder() {
  std::wstring folder(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (length == 0 || length >= folder.size()) return {};
  folder.resize(length);
  return folder;
}

}  // namespace

std::string PreviewFilePath() {
  const std::wstring folder = TempFolder();
  return folder.empty() ? std::string() : Utf8(folder) + "Preview.scr";
}

bool EnsurePreviewFolder() {
  const std::wstring folder = TempFolder();
  if (folder.empty()) return false;
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string MenuFolder() {
  PWSTR programs = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Programs, 0, nullptr, &programs)))
    folder = Utf8(programs) + "\\Lumivane\\";
  ::CoTaskMemFree(programs);
  return folder;
}

}  // namespace lv::platform
