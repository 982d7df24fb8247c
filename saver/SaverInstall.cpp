#include "saver/SaverInstall.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string_view>

#include "InstallNames.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/linux/ScreenSaverInstall.h"
#include "saver/Autostart.h"
#include "saver/OtherSaver.h"
#include "saver/ShowDisplay.h"
#include "saver/WatcherKey.h"
#include "showfile/PayloadLayout.h"

namespace lv::saver {

namespace {

// The payload offset stamped into the show's runtime, behind the slot's marker, which lies
// within the file's first kPayloadOffsetSlotEnd bytes; nothing when no marker lies there.
std::optional<std::uint32_t> StampedPayloadOffset(std::ifstream& file) {
  const std::string_view marker(LV_PAYLOAD_OFFSET_MARKER, show::kPayloadOffsetMarkerSize);
  std::string head(show::kPayloadOffsetSlotEnd, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  const auto at = head.find(marker);
  if (at == std::string::npos || at + marker.size() + 4 > head.size()) return std::nullopt;
  return show::GetU32(reinterpret_cast<const std::uint8_t*>(head.data()) + at + marker.size());
}

// True when the show's runtime carries a payload it can read, as the runtime checks it.
bool HoldsPayload(const std::string& show) {
  std::ifstream file(show, std::ios::binary);
  const auto offset = StampedPayloadOffset(file);
  std::error_code error;
  const auto size = std::filesystem::file_size(show, error);
  if (!offset || error) return false;
  const auto read = [&file](std::uint64_t position,
                            std::size_t count) -> std::optional<show::Bytes> {
    show::Bytes bytes(count);
    file.clear();
    if (!file.seekg(static_cast<std::streamoff>(position)) ||
        !file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count)))
      return std::nullopt;
    return bytes;
  };
  try {
    return show::LayOutPayload(read, *offset, size).has_value();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// True where the watcher follows the X server's idle time: neither a Wayland session nor
// GNOME (whose idle monitor it follows, and which switches the server's own saver off itself).
bool FollowsServerIdle() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return (wayland == nullptr || *wayland == '\0') &&
         (desktop == nullptr || std::string_view(desktop).find("GNOME") == std::string_view::npos);
}

}  // namespace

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
  if (!HoldsPayload(show))
    return show + " is no show or is damaged (no slides found behind its program)";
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

std::vector<std::string> Uninstall() {
  std::vector<std::string> left;
  if (!StopWatcher()) left.push_back("The running watcher did not stop");
  for (std::string failure : {RemoveAutostart(), RemoveSettings()})
    if (!failure.empty()) left.push_back(std::move(failure));
  return left;
}

SaverStatus Status() {
  SaverStatus status;
  status.Read = ReadSettings();
  if (!status.Read.Settings.Show.empty()) {
    status.ShowProblem = CheckShow(status.Read.Settings.Show);
    if (std::string why = ShowDisplayProblem(); !why.empty())
      status.Hindrances.push_back(std::move(why));
  }
  if (FollowsServerIdle()) {
    if (std::string why = ServerSaverOff(); !why.empty())
      status.Hindrances.push_back(std::move(why));
  }
  status.AutostartPresent = platform::FileExists(AutostartPath());
  status.WatcherRunning = WatcherRuns();
  status.XScreenSaverRunning = XScreenSaverRuns();
  return status;
}

}  // namespace lv::saver
