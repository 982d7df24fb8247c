#include "platform/linux/ScreenSaverInstall.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/Paths.h"
#include "platform/linux/SettingsFile.h"
#include "platform/linux/UserDirs.h"

namespace lv::platform {
namespace {

// A line whose last character is an unescaped backslash goes on in the next line.
bool Continues(std::string_view line) {
  std::size_t backslashes = 0;
  while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The key of a line that starts a setting ("mode" for "mode:\tone"); empty for comments.
std::string KeyOf(std::string_view line) {
  const std::string text = Trim(line);
  const auto colon = text.find(':');
  if (text.empty() || text[0] == '#' || text[0] == '!' || colon == std::string::npos) return {};
  return Trim(std::string_view(text).substr(0, colon));
}

// The command of one programs entry: what is left after the "-" of a disabled entry, the
// quoted pretty name and a visual such as "GL:".
std::string CommandOf(std::string entry) {
  entry = Trim(entry);
  if (!entry.empty() && entry[0] == '-') entry = Trim(entry.substr(1));
  if (!entry.empty() && entry[0] == '"') {
    const auto close = entry.find('"', 1);
    entry = close == std::string::npos ? std::string() : Trim(entry.substr(close + 1));
  }
  const auto word =
      entry.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-");
  if (word != std::string::npos && word > 0 && entry[word] == ':')
    entry = Trim(entry.substr(word + 1));
  return entry;
}

// The entries of a programs value, separated by "\n"; blank ones are not entries.
std::vector<std::string> EntriesOf(const std::string& value) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (true) {
    const auto end = value.find("\\n", start);
    const std::string entry = value.substr(start, end == std::string::npos ? end : end - start);
    if (!Trim(entry).empty()) entries.push_back(entry);
    if (end == std::string::npos) return entries;
    start = end + 2;
  }
}

// The show's path quoted for /bin/sh, which xscreensaver runs each command with. A single
// quote is closed, given in double quotes and reopened: the settings file reads a
// backslash as an escape, so the quoting uses none.
std::string ShellQuoted(const std::string& path) {
  std::string quoted = "'";
  for (const char c : path) quoted += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
  return quoted + "'";
}

// Every line that starts the setting key becomes line, so a file holding the setting twice
// does not keep an old value where a later copy wins; without one, line is added last.
void SetLine(std::vector<std::string>& lines, const std::string& key, const std::string& line) {
  bool found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if ((i == 0 || !Continues(lines[i - 1])) && KeyOf(lines[i]) == key) {
      // The setting's continuation lines go with it, or they would start settings of their own.
      std::size_t end = i;
      while (Continues(lines[end]) && end + 1 < lines.size()) ++end;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  lines.begin() + static_cast<std::ptrdiff_t>(end) + 1);
      lines[i] = line;
      found = true;
    }
  }
  if (!found) lines.push_back(line);
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (FileExists(candidate) && ::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> SelectShowInXScreenSaverPrefs(std::string_view prefs,
                                                         const std::string& showFile) {
  if (std::any_of(showFile.begin(), showFile.end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; })) {
    return std::nullopt;
  }
  const std::string command = ShellQuoted(showFile);
  std::string name = NamePart(showFile);
  name = name.substr(0, name.size() - ExtensionPart(name).size());
  name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
  const std::string entry = "\t\t\t\t\"" + name + "\" " + command + "\t\\n";

  std::vector<std::string> lines;
  std::istringstream in{std::string(prefs)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A setting left continued at the file's end would swallow the lines added below it.
  if (!lines.empty() && Continues(lines.back())) lines.emplace_back();

  // The programs setting: its first line and its last continuation line.
  std::size_t first = lines.size();
  for (std::size_t i = 0; i < lines.size() && first == lines.size(); ++i) {
    if ((i == 0 || !Continues(lines[i - 1])) && KeyOf(lines[i]) == "programs") first = i;
  }
  std::size_t selected = 0;
  if (first == lines.size()) {
    lines.push_back("programs:\t\t\\");
    lines.push_back(entry);
  } else {
    std::size_t last = first;
    std::string value = lines[first].substr(lines[first].find(':') + 1);
    while (Continues(lines[last]) && last + 1 < lines.size()) {
      value.pop_back();
      value += lines[++last];
    }
    if (Continues(lines[last])) value.pop_back();
    const auto entries = EntriesOf(value);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& e) { return CommandOf(e) == command; });
    selected = static_cast<std::size_t>(found - entries.begin());
    if (found == entries.end()) {
      const std::string tail = Trim(value);
      const bool ended = tail.empty() || tail.ends_with("\\n");
      if (!Continues(lines[last])) lines[last] += ended ? "\\" : " \\n\\";
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, entry);
    }
  }
  SetLine(lines, "mode", "mode:\t\tone");
  SetLine(lines, "selected", "selected:\t" + std::to_string(selected));

  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

std::optional<std::string> InstallScreenSaver(const std::string& showFile) {
  if (!FileExists(showFile)) return std::nullopt;
  const std::string notInstalled = "The screen saver was not installed: ";
  if (!OnPath("xscreensaver")) {
    return notInstalled +
           "it runs under xscreensaver, which is not on the PATH (the screen-saver daemons of "
           "GNOME, KDE Plasma, MATE and Xfce start no screen savers of a user's own)";
  }
  std::error_code error;
  const std::string show = std::filesystem::absolute(showFile, error).lexically_normal();
  const std::string prefsPath = HomeDir() + "/.xscreensaver";

  // Never written over a file that could not be read whole; an empty one is no settings yet.
  std::string prefs;
  unsigned mode = 0644;
  if (auto failure = ReadSettingsFile(prefsPath, prefs, mode); !failure.empty())
    return notInstalled + failure;
  const auto updated = SelectShowInXScreenSaverPrefs(prefs, show);
  if (!updated) return notInstalled + prefsPath + " cannot hold the show's path " + show;
  if (*updated == prefs) return std::nullopt;

  // Replaced beside the file itself, the target when it is a link, so the link stays.
  const std::string target = std::filesystem::exists(prefsPath, error)
                                 ? std::filesystem::canonical(prefsPath, error).string()
                                 : prefsPath;
  if (error) return notInstalled + prefsPath + ": " + error.message();
  if (auto failure = ReplaceSettingsFile(target, *updated, mode); !failure.empty())
    return notInstalled + failure;
  return std::nullopt;
}

}  // namespace lv::platform
