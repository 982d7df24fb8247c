#include "Welcome.h"

#include <QPushButton>

#include "Photos.h"
#include "WMain.h"

TWelcomeFrame::TWelcomeFrame(QWidget* parent)
    : TPageFrame(parent, QStringLiteral("WelcomeFrame")) {}

void TWelcomeFrame::ShowPage() {
  show();
  WizardForm->BindNext([this] { NextClick(); });
  WizardForm->BackButton->setEnabled(false);
  WizardForm->NextButton->setEnabled(true);
  WizardForm->BackButton->setText(QStringLiteral("< Back"));
  WizardForm->NextButton->setText(QStringLiteral("Next >"));
  WizardForm->CancelButton->setText(QStringLiteral("Cancel"));
}

void TWelcomeFrame::NextClick() {
  HidePage();
  WizardForm->PhotosFrame->ShowPage();
}
