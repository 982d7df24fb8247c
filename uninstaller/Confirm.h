// The uninstaller's question on Linux: Qt's standard message box.
#pragma once

#include <QMessageBox>
#include <memory>

#include "uninstaller/Question.h"

namespace lv::uninstall {

// The box as the user sees it, AskConfirmation's on Linux.
std::unique_ptr<QMessageBox> MakeConfirmationBox();

}  // namespace lv::uninstall
