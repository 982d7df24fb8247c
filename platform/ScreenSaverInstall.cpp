#include "ScreenSaverInstall.h"

namespace lv::platform {

// Until the screen-saver daemon integration lands, "install" has no effect, like a shell
// verb with no handler for the file type.
void InstallScreenSaver(const std::string&) {}

}  // namespace lv::platform
