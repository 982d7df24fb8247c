#include "Photos.h"

#include <QPushButton>

#include "Banner.h"
#include "SlideList.h"
#include "Sound.h"
#include "WMain.h"
#include "Welcome.h"

TPhotosFrame::TPhotosFrame(QWidget* parent) : TPageFrame(parent, QStringLiteral("PhotosFrame")) {
  BannerF = AddBanner();
}

void TPhotosFrame::ShowPage() {
  show();
  BannerF->SetTexts(QStringLiteral("Select image files (Step 1 of 3)"),
                    QStringLiteral("Select photos you want to be placed in your screen saver."));
  WizardForm->BindBack([this] { BackClick(); });
  WizardForm->BindNext([this] { NextClick(); });
  WizardForm->BackButton->setEnabled(true);
  WizardForm->NextButton->setEnabled(false);
  WizardForm->PreviewButton->show();
  WizardForm->BackButton->setText(QStringLiteral("< Back"));
  WizardForm->NextButton->setText(QStringLiteral("Next >"));
  WizardForm->CancelButton->setText(QStringLiteral("Cancel"));
  UpdateNavButtons();
}

void TPhotosFrame::HidePage() {
  hide();
  WizardForm->PreviewButton->hide();
}

void TPhotosFrame::BackClick() {
  HidePage();
  WizardForm->WelcomeFrame->ShowPage();
}

void TPhotosFrame::NextClick() {
  HidePage();
  WizardForm->SoundFrame->ShowPage();
}

void TPhotosFrame::ResetPage() {
  lv::SlideList.clear();
}

void TPhotosFrame::UpdateNavButtons() {
  const bool any = !lv::SlideList.empty();
  WizardForm->NextButton->setEnabled(any);
  WizardForm->PreviewButton->setEnabled(any);
}
