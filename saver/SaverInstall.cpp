#include "saver/SaverInstall.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "InstallNames.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/linux/ScreenSaverInstall.h"
#include "saver/Autostart.h"
#include "saver/OtherSaver.h"
#include "saver/WatcherKey.h"

namespace lv::saver {

std::string CheckShowFile(const std::string& show) {
  if (show.empty()) return "No show was given";
  std::error_code error;
  const auto status = std::filesystem::status(show, error);
  if (!std::filesystem::exists(status)) return "The show " + show + " does not exist";
  if (!std::filesystem::is_regular_file(status)) return show + " is not a show file";
  char magic[4] = {};
  std::ifstream file(show, std::ios::binary);
  if (!file) return "The show " + show + " cannot be read";
  file.read(magic, sizeof magic);
  if (magic[0] == 'M' && magic[1] == 'Z')
    return show + " is a show for Windows; build the show for Linux to make it the screen saver";
  if (std::string_view(magic, sizeof magic) !=
      "\x7f"
      "ELF")
    return show + " is not a show file (shows are built by the Lumivane wizard or lvbuild)";
  return {};
}

std::string CheckShow(const std::string& show) {
  if (std::string why = CheckShowFile(show); !why.empty()) return why;
  if (::access(show.c_str(), X_OK) != 0) return "The show " + show + " cannot be run (no run bit)";
  return {};
}

std::string WatcherProgram() {
  return platform::InstallFolder() + names::kSaverProgram;
}

InstallOutcome Install(const std::string& show, Milliseconds wait, bool lockOnResume) {
  if (std::string why = CheckShow(show); !why.empty()) return {false, true, why};
  if (wait < kShortestWait || wait > kLongestWait)
    return {false, true, "The wait must be " + WaitRule()};
  std::error_code error;
  const SaverSettings settings{std::filesystem::absolute(show, error).lexically_normal(), wait,
                               lockOnResume};
  if (!FitsSettings(settings.Show)) {
    return {false, true,
            "The show's path " + settings.Show +
                " ends in a space or holds a line break: rename the show"};
  }
  const std::string program = WatcherProgram();
  if (::access(program.c_str(), X_OK) != 0)
    return {false, false, "The watcher " + program + " is missing: install Lumivane again"};
  if (!AutostartEntry(program))
    return {false, false, "The watcher's path " + program + " is unusable"};

  if (std::string failure = WriteSettings(settings); !failure.empty())
    return {false, false, "The screen saver was not installed: " + failure};
  if (std::string failure = WriteAutostart(program); !failure.empty())
    return {false, false, "The screen saver was not installed: " + failure};

  InstallOutcome outcome{true, false, {}};
  if (XScreenSaverRuns()) {
    const auto note = platform::InstallScreenSaver(settings.Show);
    outcome.Message = note ? *note
                           : "xscreensaver runs on this display: it runs the show, with its own "
                             "wait, while it runs";
  }
  // The running watcher takes the settings without a restart, so it keeps what it holds (the
  // inhibitions it was told of). Where none runs, one is started and asked too: a watcher
  // another Install started at the same moment may have read the file before this one wrote
  // it. A watcher older than the request only hangs up: it is started again.
  ReloadAnswer answer = ReloadWatcher();
  if (answer.Runs && !answer.Answered && !StopWatcher())
    return {false, false, "The running watcher did not stop; the settings are saved"};
  if (!answer.Answered) {
    if (std::string failure = StartWatcher(program); !failure.empty()) {
      outcome.Message +=
          (outcome.Message.empty() ? "" : "\n") + failure + "; it starts again at the next login";
      return outcome;
    }
    answer = ReloadWatcher();
  }
  if (!answer.Answered) return {false, false, "The watcher gave no answer; the settings are saved"};
  if (!answer.Failure.empty())
    return {false, false,
            "The running watcher did not take the settings: " + answer.Failure +
                "; the settings are saved"};
  return outcome;
}

void Uninstall() {
  StopWatcher();
  RemoveAutostart();
  RemoveSettings();
}

SaverStatus Status() {
  SaverStatus status;
  status.Read = ReadSettings();
  if (!status.Read.Settings.Show.empty()) status.ShowProblem = CheckShow(status.Read.Settings.Show);
  status.AutostartPresent = platform::FileExists(AutostartPath());
  status.WatcherRunning = WatcherRuns();
  status.XScreenSaverRunning = XScreenSaverRuns();
  return status;
}

}  // namespace lv::saver
