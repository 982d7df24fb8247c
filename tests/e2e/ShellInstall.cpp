// Makes one show xscreensaver's screen saver, as Install does where xscreensaver runs; what
// refused it goes to stderr and the exit code is 1.
// Usage: xscreensaver-install SHOW
#include <cstdio>

#include "platform/linux/ScreenSaverInstall.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (const auto refused = lv::platform::InstallScreenSaver(argv[1])) {
    std::fprintf(stderr, "%s\n", refused->c_str());
    return 1;
  }
  return 0;
}
