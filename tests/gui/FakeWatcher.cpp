// A stand-in for lvsaver in the Screen Saver settings' tests: it holds the watcher's key as
// lvsaver does, adds a line to "started" beside itself at each start, and ends when asked to
// quit (or after a minute, so a test that fails half-way leaves nothing running).
#include <poll.h>

#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "saver/WatcherKey.h"

int main(int, char** argv) {
  lv::saver::WatcherKey key;
  if (!key.Held()) return 1;
  std::ofstream(lv::platform::FolderPart(argv[0]) + "started", std::ios::app) << "started\n";
  pollfd request{key.Fd(), POLLIN, 0};
  while (::poll(&request, 1, 60'000) > 0) {
    if (key.QuitRequested()) return 0;
  }
  return 0;
}
