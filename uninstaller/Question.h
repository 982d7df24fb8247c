// The uninstaller's one question to the user, worded once for each system's box: whether to
// remove Lumivane, in a message box with no owner above all other windows, with a question
// icon and the buttons Yes, No and Cancel, No the default.
#pragma once

#include "uninstaller/Removal.h"

namespace lv::uninstall {

inline constexpr char kQuestionTitle[] = "Uninstall Lumivane";
inline constexpr char kQuestionText[] =
    "Are you shore do you want to remove\r\nLumivane from your computer?";

// Shows the box and waits for the answer; Escape and closing the box answer Cancel.
Answer AskConfirmation();

}  // namespace lv::uninstall
