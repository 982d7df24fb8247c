// What the uninstaller removes, and how: the product's menu entries with their folder, what
// install registered with the system besides, then the product's files beside the
// uninstaller. GUI-free, so tests run it on scratch folders.
#pragma once

#include <string>

#include "InstalledFiles.h"  // kInstalledFiles, kMenuEntries, kManualPages: the install manifest

namespace lv::uninstall {

// The product's menu folder as the user's per-user folders place it, ending in a separator.
// Filled by ReadMenuFolder.
extern std::string MenuFolderPath;

// Fills MenuFolderPath: on Linux $XDG_DATA_HOME/applications/Lumivane/, else under
// ~/.local/share; on Windows the user's Start-menu Programs\Lumivane\.
void ReadMenuFolder();
// Deletes the menu entries from MenuFolderPath, then removes the folder if it is empty.
void RemoveStartMenuGroup();
// Removes what install registered with the system besides the menu: on Linux the manual pages
// (their folder stays, as other programs' pages may share it) and the screen saver's watcher,
// autostart entry and settings file; on Windows the product's entry in the user's list of
// installed programs (the registry key kUninstallKey under HKEY_CURRENT_USER, with whatever it
// holds).
void RemoveSystemEntries();
// Deletes the installed files from the folder part of ownPath, the uninstaller's own full
// path. An ownPath without a folder part deletes nothing.
void RemoveInstalledFiles(const std::string& ownPath);

enum class Answer { Yes, No, Cancel };

// The uninstaller's work once the user has answered: on Yes the steps above in order (menu
// folder, menu entries, system entries, installed files); on anything else nothing. Results
// are not looked at: a file that cannot be deleted is left and the next one follows.
void Uninstall(Answer answer, const std::string& ownPath);

}  // namespace lv::uninstall
