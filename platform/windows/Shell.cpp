// The shell's verbs on Windows: ShellExecuteW with "open" or "install", as Explorer runs them.
#include <windows.h>

#include "platform/ShellVerb.h"
#include "platform/windows/Wide.h"

namespace lv::platform {

bool RunShellVerb(ShellVerb verb, const std::string& path, const std::string& workdir) {
  const std::wstring folder = Wide(workdir);
  // ShellExecuteW's answer is above 32 when it started the verb.
  return reinterpret_cast<INT_PTR>(::ShellExecuteW(
             nullptr, verb == ShellVerb::Install ? L"install" : L"open", Wide(path).c_str(),
             nullptr, folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL)) > 32;
}

bool CanOpenWindowsPrograms() {
  return true;
}

}  // namespace lv::platform
