/*
 * Reads the window id from the environment.
 */
#include "runtime/linux/DaemonWindow.h"

#include <cstdlib>

namespace lv::runtime {

std::uintptr_t DaemonWindow() {
  const char* text = std::getenv("XSCREENSAVER_WINDOW");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  // Base 0 accepts hexadecimal and decimal: "0x1f" and "31" both give 31.
  const unsigned long long id = std::strtoull(text, &end, 0);
  return *end == '\0' ? static_cast<std::uintptr_t>(id) : 0;
}

}  // namespace lv::runtime
