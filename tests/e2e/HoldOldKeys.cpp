// Another user's squatter on the names Lumivane's keys once had (tests/support/OldKeys.h):
// the runtime's single-instance and sound names and the watcher's, each listened on without
// accepting, its backlog full. Prints "held" once all are, then holds them until standard
// input closes. Run it as the other user (setpriv).
// Usage: hold_old_keys UID SETTINGS_PATH
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/OldKeys.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold_old_keys UID SETTINGS_PATH\n");
    return 2;
  }
  for (const std::string& name :
       lv::testing::OldKeyNames(static_cast<uid_t>(std::stoul(argv[1])), argv[2])) {
    if (!lv::testing::HoldAbstractName(name)) {
      std::fprintf(stderr, "hold_old_keys: %s could not be held\n", name.c_str());
      return 1;
    }
  }
  std::printf("held\n");
  std::fflush(stdout);
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return 0;
}
