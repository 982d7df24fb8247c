#include "uninstaller/Confirm.h"

namespace lv::uninstall {

std::unique_ptr<QMessageBox> MakeConfirmationBox() {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Question, QStringLiteral("Uninstall Lumivane"),
      QStringLiteral("Are you shore do you want to remove\r\nLumivane from your computer?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, nullptr,
      Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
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
