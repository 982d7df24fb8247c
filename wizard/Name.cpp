/*
 * Lays out the page's controls and copies each change of them straight into Host().Show. The file
 * name box is the one source of the output path: the Save dialog only puts text into it, and its
 * textChanged signal runs FileNameChange, which stores the path and decides Next. The check boxes
 * and the system list write through lambdas of their own. ResetPage sets the controls, not the
 * document, and relies on those same signals to carry the values over.
 */
#include "wizard/Name.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "builder/ShowPath.h"
#include "wizard/Banner.h"
#include "wizard/Dialogs.h"
#include "wizard/Labels.h"
#include "wizard/LocalPath.h"

TNameFrame::TNameFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Name, QStringLiteral("NameFrame")) {
  BannerF = AddBanner();

  Descr = lv::AddLabel(
      this, "Descr",
      QStringLiteral("Select the name of the file you want your screen saver to be saved to."),
      {44, 68, 341, 13}, lv::LabelSize::ToText);
  TLabel = lv::AddLabel(this, "TLabel", QStringLiteral("File name :"), {43, 106, 52, 13},
                        lv::LabelSize::ToText);

  FileName = new QLineEdit(this);
  FileName->setObjectName(QStringLiteral("FileName"));
  FileName->setGeometry(43, 120, 315, 21);
  connect(FileName, &QLineEdit::textChanged, this, &TNameFrame::FileNameChange);

  Save = lv::AddButton(this, "Save", QStringLiteral("Save..."), {366, 119, 86, 23});
  connect(Save, &QPushButton::clicked, this, &TNameFrame::SaveClick);

  // The show's choices, under the file name row and aligned with it: its options one under
  // the other, then the system it plays on.
  FitToScreen = AddOption("FitToScreen", QStringLiteral("Shrink photos larger than the screen"),
                          152, &lv::ShowOptions::FitToScreen);
  Fade = AddOption("Fade", QStringLiteral("Fade from each photo to the next"), 175,
                   &lv::ShowOptions::Fade);
  Shuffle = AddOption("Shuffle", QStringLiteral("Show the photos in random order"), 198,
                      &lv::ShowOptions::Shuffle);
  TargetLabel = lv::AddLabel(this, "TargetLabel", QStringLiteral("Screen saver for:"),
                             {43, 228, 90, 13}, lv::LabelSize::Fixed);
  Target = new QComboBox(this);
  Target->setObjectName(QStringLiteral("Target"));
  // This system first, the other one second.
#ifdef _WIN32
  Target->addItems({QStringLiteral("This PC (Windows)"), QStringLiteral("Linux")});
#else
  Target->addItems({QStringLiteral("This desktop (Linux)"), QStringLiteral("Windows")});
#endif
  Target->setGeometry(136, 224, 222, 21);
  // Connected after the items are added: filling an empty combo box moves its index from -1 to 0,
  // which would otherwise already write the target.
  connect(Target, &QComboBox::currentIndexChanged, this, [this](int index) {
    Host().Show.Target = index == 1 ? lv::kOtherSystem : lv::kThisSystem;
  });

  setTabOrder(Save, BannerF);
  setTabOrder(BannerF, FileName);
  setTabOrder(FileName, FitToScreen);
  setTabOrder(FitToScreen, Fade);
  setTabOrder(Fade, Shuffle);
  setTabOrder(Shuffle, Target);
}

QCheckBox* TNameFrame::AddOption(const char* name, const QString& text, int top, Option option) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(43, top, 315, 17);
  // Set before connecting, so building the page writes nothing to the document.
  box->setChecked(lv::kNewShowOptions.*option);
  connect(box, &QCheckBox::toggled, this,
          [this, option](bool checked) { Host().Show.Options.*option = checked; });
  options_.emplace_back(box, option);
  return box;
}

void TNameFrame::ShowPage() {
  // The base call comes first: FileNameChange leaves Next alone until the page is visible. This
  // page's table row does not set Next either, so without the second call the button would keep
  // the state the page before left it in.
  TPageFrame::ShowPage();
  FileNameChange();
}

void TNameFrame::NextClick() {
  HidePage();
  Host().Compile(false);
}

void TNameFrame::ResetPage() {
  FileName->clear();
  for (const auto& [box, option] : options_) box->setChecked(lv::kNewShowOptions.*option);
  Target->setCurrentIndex(0);
}

void TNameFrame::SaveClick() {
  const QStringList chosen = lv::dialogs::RunFileDialog(
      this, {lv::dialogs::FileDialogSpec::Kind::Save, QStringLiteral("Lumivane - Save"),
             QStringLiteral("Screen Saver (*.scr)")});
  if (!chosen.isEmpty()) {
    // A changed text triggers FileNameChange, so a chosen path reaches the document the same way
    // as a typed one. A cancelled dialog leaves the text as it was.
    FileName->setText(lv::ShownPath(lv::WithShowExtension(lv::LocalPath(chosen.front()))));
  }
  FileName->selectAll();
}

void TNameFrame::FileNameChange() {
  // Stored before the visibility check, so a ResetPage on the hidden page still reaches the
  // document without touching the Next button of the page on show.
  Host().Show.OutputFile = lv::LocalPath(FileName->text());
  if (!isVisible()) return;
  Host().NextButton->setEnabled(lv::IsUsableShowPath(Host().Show.OutputFile));
}
