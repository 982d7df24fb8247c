/*
 * Turns the settings file's text into settings and back, and does the file reading and writing
 * around that. ReadSettings loads the text and hands it to ParseSettings, which never gives up: a
 * bad line costs a message and, for a known key, puts the default back. WriteSettings takes the
 * opposite way through SettingsText. The two directions must agree, so a path has to pass
 * FitsSettings before it is written, and the wait text must be one that ParseWaitMinutes accepts.
 */
#include "saver/SaverSettings.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Paths.h"
#include "platform/linux/SettingsFile.h"
#include "platform/linux/UserDirs.h"

namespace lv::saver {
namespace {

constexpr double kMillisecondsPerMinute = 60000.0;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Stripping "\r" as well lets a file with CRLF line ends read like any other. Text of nothing but
// blanks gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The match is exact: "True" or "on" gives nothing, which ParseSettings reports as a bad line.
std::optional<bool> ParseYesNo(std::string_view text) {
  if (text == "true" || text == "yes" || text == "1") return true;
  if (text == "false" || text == "no" || text == "0") return false;
  return std::nullopt;
}

// text in quotes for a message, cut after kQuotedLength bytes.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kQuotedLength = 80;
  std::string quoted = "\"";
  quoted.append(text.substr(0, kQuotedLength));
  quoted += text.size() > kQuotedLength ? "\"..." : "\"";
  return quoted;
}

std::string SettingsFolder() {
  return platform::ConfigHome() + "/lumivane";
}

}  // namespace

std::string SettingsPath() {
  return SettingsFolder() + "/saver.conf";
}

// The character check comes before from_chars, which would otherwise take a minus sign, "1e3",
// "inf" or "nan". At most one "." may stand, and not alone.
std::optional<Milliseconds> ParseWaitMinutes(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text.find('.') != text.rfind('.') || text == ".") {
    return std::nullopt;
  }
  double minutes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(minutes))
    return std::nullopt;
  // Rounded before the range check, so the text WaitRule offers passes: 0.016667 * 60000 is
  // 1000.02, which becomes 1000 ms, the shortest wait. The limits are compared as doubles because
  // a huge number must be refused before the cast to an integer.
  const double milliseconds = std::round(minutes * kMillisecondsPerMinute);
  if (milliseconds < static_cast<double>(kShortestWait.count()) ||
      milliseconds > static_cast<double>(kLongestWait.count())) {
    return std::nullopt;
  }
  return Milliseconds(static_cast<Milliseconds::rep>(milliseconds));
}

std::string WaitMinutesText(Milliseconds wait) {
  char text[64];
  // Without a format, to_chars writes the fewest digits that read back as the same double. Within
  // the allowed range the plain decimal is shorter than the exponent form, which ParseWaitMinutes
  // would refuse. One second gives 0.016666666666666666, and rounding in ParseWaitMinutes brings
  // back 1000 ms.
  const auto result = std::to_chars(text, text + sizeof text,
                                    static_cast<double>(wait.count()) / kMillisecondsPerMinute);
  return std::string(text, result.ptr);
}

std::string WaitRule() {
  return "a number of minutes from one second (1/60 is 0.016667) to " +
         WaitMinutesText(kLongestWait) + ", such as 10 or 0.5";
}

// Blanks at either end fail as well, since ParseSettings trims the value. Taking unsigned char
// keeps the bytes of UTF-8 names from counting as negative, and so as control characters. A "=" in
// the path is no obstacle.
bool FitsSettings(const std::string& show) {
  return std::none_of(show.begin(), show.end(),
                      [](unsigned char c) { return c < 0x20 || c == 0x7f; }) &&
         Trim(show) == show;
}

// When a key comes twice, the later line wins, even a bad one: "wait = 5" followed by "wait = x"
// leaves the default of 10 minutes, not 5.
SettingsRead ParseSettings(std::string_view text, const std::string& fileName, bool cut) {
  SettingsRead read;
  read.Exists = true;
  const SaverSettings defaults;
  // number counts blank and comment lines too, so messages name the line an editor shows. bad goes
  // on counting after messages stop being kept.
  std::size_t number = 0, bad = 0;
  // A line cut off by the limit is left out with what follows it.
  if (cut) text = text.substr(0, text.rfind('\n') + 1);
  // Left in place, the mark would become part of the first key, and a "show" line there would be
  // refused as unknown.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    const auto newline = text.find('\n');
    const std::string_view line = Trim(text.substr(0, newline));
    // The last line may lack a line break. Adding 1 to npos would wrap to 0, remove nothing and
    // loop for ever.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::string where = fileName + ", line " + std::to_string(number) + ": ";
    const auto problem = [&](std::string message) {
      if (++bad <= kProblemsSaid) read.Problems.push_back(std::move(message));
    };
    // Splits at the first "=", so later ones stay in the value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      problem(where + Quoted(line) + " is no setting (a setting is \"key = value\")");
      continue;
    }
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string value(Trim(line.substr(equals + 1)));
    if (key == "show") {
      if (value.empty() || value.front() != '/') {
        problem(where + "the show " + Quoted(value) + " is not an absolute path; no show kept");
        read.Settings.Show.clear();
      } else {
        read.Settings.Show = value;
      }
    } else if (key == "wait") {
      if (const auto wait = ParseWaitMinutes(value)) {
        read.Settings.Wait = *wait;
      } else {
        problem(where + "the wait " + Quoted(value) + " is not " + WaitRule() + "; " +
                WaitMinutesText(defaults.Wait) + " minutes kept");
        read.Settings.Wait = defaults.Wait;
      }
    } else if (key == "lock-on-resume") {
      if (const auto lock = ParseYesNo(value)) {
        read.Settings.LockOnResume = *lock;
      } else {
        problem(where + "lock-on-resume " + Quoted(value) +
                " is neither true nor false; false kept");
        read.Settings.LockOnResume = defaults.LockOnResume;
      }
    } else {
      problem(where + Quoted(key) +
              " is no setting of the screen saver (show, wait, lock-on-resume)");
    }
  }
  // With 13 bad lines, ten are named and this adds "3 more bad lines".
  if (bad > kProblemsSaid) {
    read.Problems.push_back(fileName + ": " + std::to_string(bad - kProblemsSaid) +
                            " more bad lines");
  }
  if (cut) {
    read.Problems.push_back(fileName + ": only its first " + std::to_string(kSettingsLimit / 1024) +
                            " KiB are read (a settings file is a few lines)");
  }
  return read;
}

// The path goes in as it is, without quoting or escaping. The keys must stay the ones
// ParseSettings compares with.
std::string SettingsText(const SaverSettings& settings) {
  return "# Lumivane's screen saver: the show lvsaver starts after the wait (in minutes)\n"
         "show = " +
         settings.Show + "\nwait = " + WaitMinutesText(settings.Wait) +
         "\nlock-on-resume = " + (settings.LockOnResume ? "true" : "false") + "\n";
}

SettingsRead ReadSettings() {
  const std::string path = SettingsPath();
  std::string text;
  unsigned mode = 0600;
  // Asks for one byte past the limit, so that a file of exactly 65536 bytes can be told from a
  // longer one. On failure the defaults come back with the message, and Exists tells whether a
  // file is there.
  if (std::string failure = platform::ReadSettingsFile(path, text, mode, kSettingsLimit + 1);
      !failure.empty()) {
    SettingsRead read;
    read.Exists = platform::FileExists(path);
    read.Problems.push_back(std::move(failure));
    return read;
  }
  if (!platform::FileExists(path)) return {};
  const bool cut = text.size() > kSettingsLimit;
  if (cut) text.resize(kSettingsLimit);
  return ParseSettings(text, path, cut);
}

std::string WriteSettings(const SaverSettings& settings) {
  const std::string path = SettingsPath();
  if (!platform::EnsurePrivateFolder(SettingsFolder()))
    return "The folder " + SettingsFolder() + " could not be made";
  // The file to replace is found first, so that the rename does not put a plain file in place of a
  // symbolic link.
  std::string target;
  if (std::string failure = platform::ReplacedFile(path, target); !failure.empty()) return failure;
  return platform::ReplaceSettingsFile(target, SettingsText(settings), 0644);
}

std::string RemoveSettings() {
  // Only the file's own removal decides the answer; a folder that stays is not reported.
  std::string failure = platform::RemoveSettingsFile(SettingsPath());
  ::rmdir(SettingsFolder().c_str());  // kept while anything else is in it
  return failure;
}

}  // namespace lv::saver
