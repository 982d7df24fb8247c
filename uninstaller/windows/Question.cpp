// The uninstaller's question on Windows: the system's message box.
#include <windows.h>

#include "platform/windows/Wide.h"
#include "uninstaller/Question.h"

namespace lv::uninstall {

Answer AskConfirmation() {
  const int pressed = ::MessageBoxW(nullptr, platform::Wide(kQuestionText).c_str(),
                                    platform::Wide(kQuestionTitle).c_str(),
                                    MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST);
  switch (pressed) {
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    default:  // Cancel, Escape, closing the box
      return Answer::Cancel;
  }
}

}  // namespace lv::uninstall
