// The shows the Screen Saver settings make the screen saver are kept in a folder of Lumivane's
// own, each a copy with its run bit: a show that arrived by mail, download or chat (mode 0644,
// in a downloads folder) works as the screen saver whatever its own bits, and the user may
// move or delete the file received.
#pragma once

#include <string>

namespace lv::saver {

// $XDG_DATA_HOME/lumivane/shows/ (default ~/.local/share/lumivane/shows/), ending in a
// separator. Made private to the user (0700) when it is missing.
std::string KeptShowsFolder();

struct KeptShow {
  std::string Path;     // the kept copy; empty when none could be made
  std::string Problem;  // why not, for the user
};

// The kept copy of show, made where there is none yet. A show inside the folder is kept as it
// is. The copy takes show's name; a name there that holds other bytes is left alone and the
// copy takes the name with " (2)", " (3)" and so on before its extension. Nothing is ever
// replaced, and the copy only appears under its name once it is whole and on the disk.
KeptShow KeepShow(const std::string& show);

// What runs for a preview of show: show itself where it can run, else a runnable copy in the
// user's preview file (platform/System.h's PreviewFilePath()).
KeptShow PreviewShow(const std::string& show);

// True when the two files hold the same bytes.
bool SameBytes(const std::string& one, const std::string& other);

}  // namespace lv::saver
