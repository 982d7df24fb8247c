// Per-user folders on Linux, after the XDG base directory rules. PreviewFilePath(),
// EnsurePreviewFolder() and MenuFolder() of System.h are built on these.
#pragma once

#include <string>

namespace lv::platform {

std::string HomeDir();     // $HOME, else the password database's entry
std::string DataHome();    // $XDG_DATA_HOME, else ~/.local/share
std::string CacheHome();   // $XDG_CACHE_HOME, else ~/.cache
std::string ConfigHome();  // $XDG_CONFIG_HOME, else ~/.config

// The per-user folder of what the programs keep while they run, the preview show and the keys
// (UserKey.h): $XDG_RUNTIME_DIR/lumivane, else $XDG_CACHE_HOME/lumivane. Never a shared path
// under /tmp.
std::string UserRunFolder();

// Creates path (and missing parents) when it does not exist; the last folder gets mode
// 0700. True when the folder exists afterwards.
bool EnsurePrivateFolder(const std::string& path);

}  // namespace lv::platform
