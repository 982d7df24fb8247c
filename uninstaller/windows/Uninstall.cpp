// Uninstall.exe: asks once whether to remove Lumivane and, on Yes, deletes the product's
// Start-menu shortcuts with their folder, its entry in the user's list of installed programs
// and its files beside this program. It has no window of its own: the question is the
// system's message box. Always ends with exit code 0.
#include "platform/System.h"
#include "uninstaller/Question.h"

int main() {
  lv::uninstall::Uninstall(lv::uninstall::AskConfirmation(), lv::platform::OwnExecutablePath());
  return 0;
}
