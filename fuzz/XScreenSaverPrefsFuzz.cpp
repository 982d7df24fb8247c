// Fuzzes the ~/.xscreensaver editor. The input is the show's path, a NUL byte, then the file's
// text (without a NUL, all of it is the text and the path is a fixed one). An edited file must
// be left as it is by a second edit for the same show.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/linux/ScreenSaverInstall.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  std::string show = "/home/ann/Shows/beach.scr";
  std::string_view prefs = input;
  if (nul != std::string_view::npos) {
    show = "/" + std::string(input.substr(0, nul));
    prefs = input.substr(nul + 1);
  }
  const auto edited = lv::platform::SelectShowInXScreenSaverPrefs(prefs, show);
  if (edited && lv::platform::SelectShowInXScreenSaverPrefs(*edited, show) != edited)
    __builtin_trap();
  return 0;
}
