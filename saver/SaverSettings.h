// The watcher's settings, one file per user: $XDG_CONFIG_HOME/lumivane/saver.conf. Lines of
// "key = value": "show" (the show file's absolute path), "wait" (minutes without input before
// the show starts; a decimal, so 0.05 is three seconds) and "lock-on-resume" (true or false).
// Blank lines and lines starting with "#" are comments; a byte-order mark before the first line
// is passed over. A settings file is a few lines: only its first kSettingsLimit bytes are read,
// and at most kProblemsSaid bad lines are named. lvsaver reads the file; Install (lvsaver
// --install, the wizard's Screen Saver settings) writes it, through a symbolic link there into
// the file it leads to.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lv::saver {

using Milliseconds = std::chrono::milliseconds;

inline constexpr Milliseconds kDefaultWait = std::chrono::minutes(10);
// The shortest and longest wait a user can give: a second (for tests), and Windows' 9999
// minutes.
inline constexpr Milliseconds kShortestWait = std::chrono::seconds(1);
inline constexpr Milliseconds kLongestWait = std::chrono::minutes(9999);

inline constexpr std::size_t kSettingsLimit = 64 * 1024;
inline constexpr std::size_t kProblemsSaid = 10;

struct SaverSettings {
  std::string Show;  // empty: no show installed
  Milliseconds Wait = kDefaultWait;
  bool LockOnResume = false;
};

// What reading the file gave: the settings (defaults where a line was bad or missing), and
// one message per bad line, each naming the file and the line.
struct SettingsRead {
  SaverSettings Settings;
  std::vector<std::string> Problems;
  bool Exists = false;
};

// The settings file's path.
std::string SettingsPath();

// Minutes as a user writes them ("10", "2.5", "0.05": digits with at most one "." and no
// sign or exponent), within kShortestWait..kLongestWait; nothing otherwise.
std::optional<Milliseconds> ParseWaitMinutes(std::string_view text);
// The wait in minutes, as short as it can be written and read back the same ("10", "0.05").
std::string WaitMinutesText(Milliseconds wait);
// Why a wait text is refused, for messages.
std::string WaitRule();

// True when the path can be kept in the settings file and read back the same: no control
// character (a line break), and no space or tab at its end.
bool FitsSettings(const std::string& show);
// The settings a file's text holds; fileName names it in the problems. cut: the text is the
// file's first kSettingsLimit bytes and more follows.
SettingsRead ParseSettings(std::string_view text, const std::string& fileName, bool cut = false);
// The text of a settings file holding settings.
std::string SettingsText(const SaverSettings& settings);

// Reads SettingsPath(); a missing file gives the defaults and no problem.
SettingsRead ReadSettings();
// Writes SettingsPath() whole or not at all (a new file renamed over the old one), making its
// folder when missing. A message naming the file when it failed; empty when written.
std::string WriteSettings(const SaverSettings& settings);
// Removes the settings file (and the product's configuration folder when that is empty then).
// A message naming the file when it is left; empty when it is gone.
std::string RemoveSettings();

}  // namespace lv::saver
