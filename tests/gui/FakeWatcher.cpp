// A stand-in for lvsaver in the Screen Saver settings' tests: it holds the watcher's key as
// lvsaver does, adds a line "started" to the file "watcher" beside itself at each start and a
// line "took" each time it is handed the settings (which it says it took), and ends when asked
// to quit (or after a minute, so a test that fails half-way leaves nothing running).
#include <poll.h>

#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "saver/WatcherKey.h"

int main(int, char** argv) {
  lv::saver::WatcherKey key;
  if (!key.Held()) return 1;
  const std::string log = lv::platform::FolderPart(argv[0]) + "watcher";
  std::ofstream(log, std::ios::app) << "started\n";
  pollfd request{key.Fd(), POLLIN, 0};
  while (::poll(&request, 1, 60'000) > 0) {
    switch (key.TakeRequest()) {
      case lv::saver::WatcherRequest::Quit:
        return 0;
      case lv::saver::WatcherRequest::Reload:
        std::ofstream(log, std::ios::app) << "took\n";
        if (!key.Answer("")) return 1;
        break;
      case lv::saver::WatcherRequest::None:
        break;
    }
  }
  return 0;
}
