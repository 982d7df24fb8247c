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

// One line of the file: its text, and the line end that followed it ("\n" or "\r\n"; for a
// last line without one nothing, or "\r" where only the LF is missing), which the edit keeps.
struct Line {
  std::string text;
  std::string end;
};

// The file's lines, each with its own end.
std::vector<Line> LinesOf(std::string_view prefs) {
  std::vector<Line> lines;
  while (!prefs.empty()) {
    const auto newline = prefs.find('\n');
    std::string_view text = prefs.substr(0, newline);
    const bool cr = text.ends_with('\r');
    if (cr) text.remove_suffix(1);
    const std::string end =
        std::string(cr ? "\r" : "") + (newline != std::string_view::npos ? "\n" : "");
    lines.push_back({std::string(text), end});
    prefs.remove_prefix(newline == std::string_view::npos ? prefs.size() : newline + 1);
  }
  return lines;
}

// The line end of the file's first ended line, which the lines added to it get.
std::string LineEndOf(const std::vector<Line>& lines) {
  for (const auto& line : lines)
    if (line.end.ends_with('\n')) return line.end;
  return "\n";
}

// Every line that starts the setting key gets text, so a file holding the setting twice
// does not keep an old value where a later copy wins; without one, text is added last.
void SetLine(std::vector<Line>& lines, const std::string& key, const std::string& text,
             const std::string& end) {
  bool found = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if ((i == 0 || !Continues(lines[i - 1].text)) && KeyOf(lines[i].text) == key) {
      // The setting's continuation lines go with it, or they would start settings of their own.
      std::size_t last = i;
      while (Continues(lines[last].text) && last + 1 < lines.size()) ++last;
      lines[i] = {text, lines[last].end};
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                  lines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
      found = true;
    }
  }
  if (!found) lines.push_back({text, end});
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

  std::vector<Line> lines = LinesOf(prefs);
  const std::string end = LineEndOf(lines);
  // A setting left continued at the file's end would swallow the lines added below it.
  if (!lines.empty() && Continues(lines.back().text)) lines.push_back({{}, end});

  // The programs setting: its first line (where it is added when there is none) and its last
  // continuation line.
  std::size_t first = lines.size();
  for (std::size_t i = 0; i < lines.size() && first == lines.size(); ++i) {
    if ((i == 0 || !Continues(lines[i - 1].text)) && KeyOf(lines[i].text) == "programs") first = i;
  }
  std::size_t selected = 0;
  if (first == lines.size()) {
    lines.push_back({"programs:\t\t\\", end});
    lines.push_back({entry, end});
  } else {
    std::size_t last = first;
    std::string value = lines[first].text.substr(lines[first].text.find(':') + 1);
    while (Continues(lines[last].text) && last + 1 < lines.size()) {
      value.pop_back();
      value += lines[++last].text;
    }
    if (Continues(lines[last].text)) value.pop_back();
    const auto entries = EntriesOf(value);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& e) { return CommandOf(e) == command; });
    selected = static_cast<std::size_t>(found - entries.begin());
    if (found == entries.end()) {
      const std::string tail = Trim(value);
      const bool ended = tail.empty() || tail.ends_with("\\n");
      if (!Continues(lines[last].text)) lines[last].text += ended ? "\\" : " \\n\\";
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, {entry, end});
    }
  }
  // xscreensaver joins a line to the next only where the backslash stands right before "\n",
  // so the list's continued lines end in "\n" even in a file of CRLF lines; its last line
  // keeps its end. A list continued before "\r\n", which xscreensaver cannot read, is mended.
  for (std::size_t i = first; Continues(lines[i].text) && i + 1 < lines.size(); ++i)
    lines[i].end = std::string("\n");
  SetLine(lines, "mode", "mode:\t\tone", end);
  SetLine(lines, "selected", "selected:\t" + std::to_string(selected), end);

  // A last line without an end gets one where lines now follow it: the file's, or a CRLF
  // where only its LF was missing.
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool ended = lines[i].end.ends_with('\n') || i + 1 == lines.size();
    text += lines[i].text + (ended ? lines[i].end : lines[i].end.empty() ? end : "\r\n");
  }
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

  // A link there, as dotfile managers make, is followed: the file it leads to is replaced in
  // its own folder and the link stays. One that leads nowhere is refused, not replaced.
  std::string target;
  if (auto failure = ReplacedFile(prefsPath, target); !failure.empty())
    return notInstalled + failure;

  // Never written over a file that could not be read whole; an empty one is no settings yet.
  std::string prefs;
  unsigned mode = 0644;
  if (auto failure = ReadSettingsFile(prefsPath, prefs, mode); !failure.empty())
    return notInstalled + failure;
  const auto updated = SelectShowInXScreenSaverPrefs(prefs, show);
  if (!updated) return notInstalled + prefsPath + " cannot hold the show's path " + show;
  if (*updated == prefs) return std::nullopt;
  if (auto failure = ReplaceSettingsFile(target, *updated, mode); !failure.empty())
    return notInstalled + failure;
  if (target != prefsPath) {
    return prefsPath + " is a symbolic link; the screen saver was installed in the file it " +
           "leads to, " + target;
  }
  return std::nullopt;
}

}  // namespace lv::platform
