#include "Finish.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Banner.h"
#include "Labels.h"
#include "Name.h"
#include "Photos.h"
#include "Shell.h"
#include "Sound.h"
#include "WMain.h"
#include "Welcome.h"

TFinishFrame::TFinishFrame(QWidget* parent) : TPageFrame(parent, QStringLiteral("FinishFrame")) {
  BannerF = AddBanner();

  Install = lv::AddButton(this, "Install", QStringLiteral("Install"), {253, 130, 93, 23});
  connect(Install, &QPushButton::clicked, this, &TFinishFrame::InstallClick);

  Test = lv::AddButton(this, "Test", QStringLiteral("Test"), {149, 130, 93, 23});
  connect(Test, &QPushButton::clicked, this, &TFinishFrame::TestClick);

  Descr = lv::AddLabel(
      this, "Descr",
      QStringLiteral("Lumivane has successfully created your screen saver. It is recommended "
                     "that you test it now. Press 'Edit' if you want to change your settings."),
      {43, 68, 401, 27}, true);
  Descr->setWordWrap(true);

  setTabOrder(Install, Test);
  setTabOrder(Test, BannerF);
}

void TFinishFrame::ShowPage() {
  show();
  BannerF->SetTexts(QStringLiteral("Finished"),
                    QStringLiteral("Your screen saver was successfully created."));
  WizardForm->BindBack([this] { BackClick(); });
  WizardForm->BindNext([this] { NextClick(); });
  WizardForm->BackButton->setEnabled(true);
  WizardForm->NextButton->setEnabled(true);
  WizardForm->SetCaptions(QStringLiteral("Edit"), QStringLiteral("New"), QStringLiteral("Finish"));
}

void TFinishFrame::BackClick() {
  SwitchTo(WizardForm->PhotosFrame);
}

void TFinishFrame::NextClick() {
  WizardForm->PhotosFrame->ResetPage();
  WizardForm->SoundFrame->ResetPage();
  WizardForm->NameFrame->ResetPage();
  SwitchTo(WizardForm->WelcomeFrame);
}

void TFinishFrame::TestClick() {
  lv::platform::ShellExecute(lv::platform::ShellVerb::Open,
                             WizardForm->NameFrame->FileName->text().toStdString());
}

void TFinishFrame::InstallClick() {
  lv::platform::ShellExecute(lv::platform::ShellVerb::Install,
                             WizardForm->NameFrame->FileName->text().toStdString());
}
