// The rules for the show file's path on the Name page.
#pragma once

#include <string>

namespace lv {

// A path chosen in the save dialog, with ".scr" appended unless its extension already reads
// ".scr" in any letter case.
std::string WithShowExtension(const std::string& chosen);

// True when the path can take a build: its folder part names an existing folder, its name
// part is longer than ".scr", and its extension is ".scr" exactly (case-sensitive).
bool IsUsableShowPath(const std::string& path);

}  // namespace lv
