// What the uninstaller removes, and how: the product's desktop menu entries with their
// folder, then the product's files beside the uninstaller. GUI-free, so tests run it on
// scratch folders.
#pragma once

#include <array>
#include <string>

#include "InstalledFiles.h"  // kInstalledFiles, kMenuEntries, kManualPages: the install manifest

namespace lv::uninstall {

// The product's menu folder as the user's per-user folders place it, ending in '/'.
// Filled by ReadMenuFolder.
extern std::string MenuFolderPath;

// Fills MenuFolderPath ($XDG_DATA_HOME/applications/Lumivane/, else under ~/.local/share).
void ReadMenuFolder();
// Deletes the menu entries from MenuFolderPath, then removes the folder if it is empty.
void RemoveStartMenuGroup();
// Deletes the manual pages; their folder stays, as other programs' pages may share it.
void RemoveManualPages();
// Deletes the installed files from the folder part of ownPath, the uninstaller's own full
// path. An ownPath without a folder part deletes nothing.
void RemoveInstalledFiles(const std::string& ownPath);

enum class Answer { Yes, No, Cancel };

// The uninstaller's work once the user has answered: on Yes the steps above in order
// (menu folder, menu entries, manual pages, installed files); on anything else nothing. Results are
// not looked at: a file that cannot be deleted is left and the next one follows.
void Uninstall(Answer answer, const std::string& ownPath);

}  // namespace lv::uninstall
