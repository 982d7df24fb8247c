// What the programs ask of the system, declared once. Each system has its own implementation
// files (platform/linux/, platform/windows/), chosen by platform/CMakeLists.txt. Callers
// include this header, Paths.h (path rules) and Files.h (files); a few headers of one system's
// own serve that system's code alone: linux/Shell.h, linux/UserDirs.h and
// linux/ScreenSaverInstall.h, windows/Wide.h.
#pragma once

#include <functional>
#include <string>

namespace lv::platform {

// The running program.
// Full path of the running executable, in UTF-8; empty if it cannot be read.
std::string OwnExecutablePath();
// The folder part of the running executable's path, ending in a separator: the install
// folder, where the runtime files, the link files and the licence page are found by bare name.
std::string InstallFolder();
// Test seam: a test program, which lives beside its build files, points InstallFolder() at
// a built install folder (ending in a separator); an empty folder gives the executable's own
// again.
void UseInstallFolder(std::string folder);

// The user's places.
// Where preview builds go: a file of the user's own, never at a path other users share.
std::string PreviewFilePath();
// Makes sure PreviewFilePath()'s folder exists, private to the user when it is made. True
// when it exists afterwards.
bool EnsurePreviewFolder();
// The product's folder of menu entries, ending in a separator.
std::string MenuFolder();

// The desktop shell's verbs.
// "open":    runs a program (a show, say), or opens a document or link file with the
//            desktop's choice of program.
// "install": opens the system's screen-saver settings with the show selected, where the user
//            makes it the screen saver (on Linux the product's own settings window).
enum class ShellVerb { Open, Install };
// Runs the verb on path. workdir, when not empty, is the started program's current folder.
// False when the verb could not start its program (what that program does next is its own
// to report).
bool ShellExecute(ShellVerb verb, const std::string& path, const std::string& workdir = {});
// Test seam: while a handler is set, ShellExecute calls it instead of doing anything, and
// answers true.
using ShellHandler =
    std::function<void(ShellVerb verb, const std::string& path, const std::string& workdir)>;
void SetShellHandler(ShellHandler handler);
// True when "open" can run a program made for Windows: always on Windows; on Linux where
// Wine is installed.
bool CanOpenWindowsPrograms();

}  // namespace lv::platform
