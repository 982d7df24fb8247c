// The uninstaller's one question to the user: the standard message box asking whether to
// remove Lumivane.
#pragma once

#include <QMessageBox>
#include <memory>

#include "uninstaller/Removal.h"

namespace lv::uninstall {

// The box as the user sees it: no owner, above all other windows, a question icon, the
// buttons Yes, No and Cancel with No the default, and closing the box answering Cancel.
std::unique_ptr<QMessageBox> MakeConfirmationBox();

// Shows the box and waits for the answer.
Answer AskConfirmation();

}  // namespace lv::uninstall
