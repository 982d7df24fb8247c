#include "Sound.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Banner.h"
#include "Dialogs.h"
#include "Labels.h"
#include "Name.h"
#include "Photos.h"
#include "WMain.h"

TSoundFrame::TSoundFrame(QWidget* parent) : TPageFrame(parent, QStringLiteral("SoundFrame")) {
  BannerFrameC = AddBanner(QStringLiteral("BannerFrameC"));

  Description = lv::AddLabel(
      this, "Description",
      QStringLiteral("Select sound file you want to be played in the background. Otherwise, "
                     "leave the text box below blank."),
      {43, 68, 410, 25}, true);
  Description->setWordWrap(true);
  TLabel = lv::AddLabel(this, "TLabel", QStringLiteral("Wav file :"), {44, 106, 46, 13}, false);

  WavFile = new QLineEdit(this);
  WavFile->setObjectName(QStringLiteral("WavFile"));
  WavFile->setGeometry(43, 120, 315, 21);

  Open = lv::AddButton(this, "Open", QStringLiteral("Open..."), {366, 119, 86, 23});
  connect(Open, &QPushButton::clicked, this, &TSoundFrame::OpenClick);

  setTabOrder(Open, BannerFrameC);
  setTabOrder(BannerFrameC, WavFile);
}

void TSoundFrame::ShowPage() {
  show();
  BannerFrameC->SetTexts(
      QStringLiteral("Select sound file (Step 2 of 3)"),
      QStringLiteral("Select sound file you wish to be played in your screen saver."));
  WizardForm->BindBack([this] { BackClick(); });
  WizardForm->BindNext([this] { NextClick(); });
  WizardForm->BackButton->setEnabled(true);
  WizardForm->NextButton->setEnabled(true);
}

void TSoundFrame::BackClick() {
  SwitchTo(WizardForm->PhotosFrame);
}

void TSoundFrame::NextClick() {
  SwitchTo(WizardForm->NameFrame);
}

void TSoundFrame::ResetPage() {
  WavFile->clear();
}

void TSoundFrame::OpenClick() {
  const QStringList chosen = lv::dialogs::RunFileDialog(
      this, {lv::dialogs::FileDialogSpec::Kind::Open, QStringLiteral("Lumivane - Open"),
             QStringLiteral("Sounds (*.wav)")});
  if (!chosen.isEmpty()) WavFile->setText(chosen.front());
}
