#include "Name.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Banner.h"
#include "Compiler.h"
#include "Dialogs.h"
#include "Labels.h"
#include "ShowPath.h"
#include "Sound.h"
#include "WMain.h"

TNameFrame::TNameFrame(QWidget* parent) : TPageFrame(parent, QStringLiteral("NameFrame")) {
  BannerF = AddBanner();

  Descr = lv::AddLabel(
      this, "Descr",
      QStringLiteral("Select the name of the file you want your screen saver to be saved to."),
      {44, 68, 341, 13}, false);
  TLabel = lv::AddLabel(this, "TLabel", QStringLiteral("File name :"), {43, 106, 52, 13}, false);

  FileName = new QLineEdit(this);
  FileName->setObjectName(QStringLiteral("FileName"));
  FileName->setGeometry(43, 120, 315, 21);
  connect(FileName, &QLineEdit::textChanged, this, &TNameFrame::FileNameChange);

  Save = lv::AddButton(this, "Save", QStringLiteral("Save..."), {366, 119, 86, 23});
  connect(Save, &QPushButton::clicked, this, &TNameFrame::SaveClick);

  setTabOrder(Save, BannerF);
  setTabOrder(BannerF, FileName);
}

void TNameFrame::ShowPage() {
  show();
  BannerF->SetTexts(QStringLiteral("Save screen saver (Step 3 of 3)"),
                    QStringLiteral("Select path and name for your screen saver."));
  WizardForm->BindBack([this] { BackClick(); });
  WizardForm->BindNext([this] { NextClick(); });
  WizardForm->BackButton->setEnabled(true);
  FileNameChange();
}

void TNameFrame::BackClick() {
  SwitchTo(WizardForm->SoundFrame);
}

void TNameFrame::NextClick() {
  HidePage();
  WizardForm->CompilerFrame->Compile(false);
}

void TNameFrame::ResetPage() {
  FileName->clear();
}

void TNameFrame::SaveClick() {
  const QStringList chosen = lv::dialogs::RunFileDialog(
      this, {lv::dialogs::FileDialogSpec::Kind::Save, QStringLiteral("Lumivane - Save"),
             QStringLiteral("Screen Saver (*.scr)")});
  if (!chosen.isEmpty()) {
    FileName->setText(QString::fromStdString(lv::WithShowExtension(chosen.front().toStdString())));
  }
  FileName->selectAll();
}

void TNameFrame::FileNameChange() {
  if (!isVisible()) return;
  WizardForm->NextButton->setEnabled(lv::IsUsableShowPath(FileName->text().toStdString()));
}
