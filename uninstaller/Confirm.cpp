/*
 * Builds the uninstaller's question as a Qt message box and turns the button that ended it into an
 * Answer. Building is apart from running, so the box can be had without exec() blocking.
 */
#include "uninstaller/Confirm.h"

namespace lv::uninstall {

std::unique_ptr<QMessageBox> MakeConfirmationBox() {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Question, QString::fromUtf8(kQuestionTitle), QString::fromUtf8(kQuestionText),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, nullptr,
      Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  // Enter pressed straight away answers No, which removes nothing.
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

Answer AskConfirmation() {
  const auto box = MakeConfirmationBox();
  switch (box->exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:  // Cancel, and closing the box
      return Answer::Cancel;
  }
}

}  // namespace lv::uninstall
