#include "Name.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Banner.h"
#include "Dialogs.h"
#include "Labels.h"
#include "LocalPath.h"
#include "ShowPath.h"

TNameFrame::TNameFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Name, QStringLiteral("NameFrame")) {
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
  TPageFrame::ShowPage();
  FileNameChange();
}

void TNameFrame::NextClick() {
  HidePage();
  Host().Compile(false);
}

void TNameFrame::ResetPage() {
  FileName->clear();
}

void TNameFrame::SaveClick() {
  const QStringList chosen = lv::dialogs::RunFileDialog(
      this, {lv::dialogs::FileDialogSpec::Kind::Save, QStringLiteral("Lumivane - Save"),
             QStringLiteral("Screen Saver (*.scr)")});
  if (!chosen.isEmpty()) {
    FileName->setText(lv::ShownPath(lv::WithShowExtension(lv::LocalPath(chosen.front()))));
  }
  FileName->selectAll();
}

void TNameFrame::FileNameChange() {
  Host().Show.OutputFile = lv::LocalPath(FileName->text());
  if (!isVisible()) return;
  Host().NextButton->setEnabled(lv::IsUsableShowPath(Host().Show.OutputFile));
}
