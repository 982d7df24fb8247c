// The running executable's path on Windows: GetModuleFileNameW, however long.
#include <windows.h>

#include "platform/System.h"
#include "platform/windows/Wide.h"

namespace lv::platform {

std::string OwnExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace lv::platform
