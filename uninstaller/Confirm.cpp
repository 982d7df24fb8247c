#include "Confirm.h"

#include <cstdlib>
#include <cstring>

namespace lv::uninstall {
namespace {

const char* const kTestAnswerVariable = "LUMIVANE_UNINSTALL_ANSWER";

}  // namespace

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
  if (const char* answer = std::getenv(kTestAnswerVariable)) {
    if (std::strcmp(answer, "Yes") == 0) return Answer::Yes;
    if (std::strcmp(answer, "No") == 0) return Answer::No;
    if (std::strcmp(answer, "Cancel") == 0) return Answer::Cancel;
  }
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
