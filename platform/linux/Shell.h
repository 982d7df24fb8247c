// The desktop shell's verbs on Linux (ShellExecute of System.h), and the helpers they are
// made of.
//
// "open":    an executable file (a show, say) is started directly as a new detached process
//            from an argument vector, never through a shell; a Windows program (a file that
//            starts with "MZ", such as a show built for Windows) is started as "wine PATH"; a .url
//            link file has its URL= line handed to xdg-open when its scheme is http, https or
//            mailto, or when it is a file:// URL of a file in the link file's own folder (the
//            product's help pages); any other file is handed to xdg-open.
// "install": opens the product's Screen Saver settings for the show, as the desktop's own
//            would on Windows: the wizard of the install folder started as
//            "lvWizard --screen-saver-settings PATH", which makes the show the screen saver
//            and tells the user what it did or why it could not.
// Each answers whether it started its program; what the program does then is its own to report.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lv::platform {

// The wizard's option that opens the Screen Saver settings for the show that follows it.
inline constexpr const char* kScreenSaverSettingsOption = "--screen-saver-settings";

// The target of a .url link file's "URL=" line, when its scheme is http, https or mailto, or
// when it is a file:// URL naming a file inside linkFolder, the folder the link file sits in
// (after symbolic links are resolved; never with an empty linkFolder). Nothing for any other
// target or a file without such a line.
std::optional<std::string> UrlFileTarget(const std::string& fileContent,
                                         const std::string& linkFolder = {});

// True when name is an executable file in one of the folders of $PATH.
bool ProgramOnPath(const std::string& name);

// Starts argv[0] with argv as a detached process (its own session, not our child), in
// workdir when not empty, with standard input, output and error as its only files of ours and no
// signal blocked. Returns false when the process could not be created or could not become the
// program (not found, not executable, no such workdir).
bool SpawnDetached(const std::vector<std::string>& argv, const std::string& workdir = {});

// As SpawnDetached, but the process keeps no file of ours at all: standard input and output
// are /dev/null and standard error is errorFile (/dev/null too when it is -1), so that a
// caller that reads our output to its end (out=$(...)) is not kept waiting by it.
bool SpawnDaemon(const std::vector<std::string>& argv, int errorFile);

}  // namespace lv::platform
