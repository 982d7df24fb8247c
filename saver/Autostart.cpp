#include "saver/Autostart.h"

#include <unistd.h>

#include <algorithm>

#include "platform/linux/SettingsFile.h"
#include "platform/linux/UserDirs.h"

namespace lv::saver {
namespace {

std::string AutostartFolder() {
  return platform::ConfigHome() + "/autostart";
}

// A string value as the desktop entry rules read it: each backslash doubled. (The path is
// absolute and ends in the program's name, so it neither starts nor ends with a space.)
std::string StringValue(const std::string& text) {
  std::string value;
  for (const char c : text) {
    if (c == '\\') value += '\\';
    value += c;
  }
  return value;
}

// An Exec argument: double-quoted, with the characters the desktop entry rules reserve inside
// quotes escaped by a backslash, then read as a string value, and "%" doubled for the field
// codes.
std::string ExecArgument(const std::string& path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  std::string value;
  for (const char c : StringValue(quoted + "\"")) {
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

}  // namespace

std::string AutostartPath() {
  return AutostartFolder() + "/lumivane-saver.desktop";
}

std::optional<std::string> AutostartEntry(const std::string& program) {
  if (std::any_of(program.begin(), program.end(),
                  [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    return std::nullopt;
  }
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Lumivane Screen Saver\n"
         "Comment=Starts your Lumivane show when the session has been idle for the wait\n"
         "Exec=" +
         ExecArgument(program) +
         "\n"
         // The desktop passes the entry over once the program is gone (the package removed).
         "TryExec=" +
         StringValue(program) +
         "\n"
         "NoDisplay=true\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::string WriteAutostart(const std::string& program) {
  const auto entry = AutostartEntry(program);
  if (!entry) return "The watcher's path " + program + " cannot be written into a desktop entry";
  if (!platform::EnsurePrivateFolder(AutostartFolder()))
    return "The folder " + AutostartFolder() + " could not be made";
  return platform::ReplaceSettingsFile(AutostartPath(), *entry, 0644);
}

std::string RemoveAutostart() {
  return platform::RemoveSettingsFile(AutostartPath());
}

}  // namespace lv::saver
