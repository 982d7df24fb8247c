// Runs the shell's "install" verb on one file, as the Finish page's Install button does.
// Usage: shell-install FILE
#include "platform/System.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  lv::platform::ShellExecute(lv::platform::ShellVerb::Install, argv[1]);
  return 0;
}
