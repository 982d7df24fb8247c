// Lumivane's screen saver on Linux, as the wizard's Screen Saver settings and lvsaver's command
// line set it up: the settings file, the autostart entry and the running watcher (lvsaver, in
// the install folder). Where xscreensaver runs on the display, Install also hands it the show
// (~/.xscreensaver), and the watcher leaves the screen to it.
#pragma once

#include <string>
#include <vector>

#include "saver/SaverSettings.h"

namespace lv::saver {

// Why show cannot be the screen saver: it does not exist, is no regular file, is no program
// for Linux (a show built for Windows, say) or cannot be run. Empty when it can.
std::string CheckShow(const std::string& show);
// The same but for the run bit: why show is no show for Linux that can be read. A show that
// passes it works as the screen saver once it is kept (KeptShows.h).
std::string CheckShowFile(const std::string& show);

struct InstallOutcome {
  bool Installed = false;
  // Refused before anything was changed because the show or the wait cannot be taken.
  bool Unusable = false;
  // Why nothing was installed; or, once installed, anything the user should know (such as
  // xscreensaver running the show here). Empty when there is nothing to say.
  std::string Message;
};

// Makes show (a path, made absolute) the screen saver after wait without input, locking the
// session on resume where asked: writes the settings file and the autostart entry, and hands
// the settings to the running watcher (which keeps everything it holds), starting one where
// none runs. Nothing is changed when the show, the wait or the watcher program is unusable.
// Installed only once the watcher has said it took the settings.
InstallOutcome Install(const std::string& show, Milliseconds wait, bool lockOnResume);

// Stops the watcher and removes the autostart entry and the settings file. One message for
// each of them that is left (the watcher runs on, a file in a read-only folder); none when
// all are gone.
std::vector<std::string> Uninstall();

struct SaverStatus {
  SettingsRead Read;        // the settings file
  std::string ShowProblem;  // CheckShow of the installed show; empty when usable or none
  // What keeps the installed show from coming in this session: no X display for its window,
  // the X server's screen saver off where the watcher follows the X server's idle time.
  std::vector<std::string> Hindrances;
  bool AutostartPresent = false;
  bool WatcherRunning = false;
  bool XScreenSaverRunning = false;  // on $DISPLAY
};
SaverStatus Status();

// The watcher program Install starts and the autostart entry names: lvsaver in the install
// folder.
std::string WatcherProgram();

}  // namespace lv::saver
