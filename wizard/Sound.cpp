/*
 * Lets the user name the show's background sound by typing a path or picking a file. Typing, the
 * dialog and ResetPage all work by changing the text box. Its textChanged handler then copies the
 * path into the host's show document, so neither OpenClick nor ResetPage writes the document
 * itself.
 */
#include "wizard/Sound.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "wizard/Banner.h"
#include "wizard/Dialogs.h"
#include "wizard/Labels.h"
#include "wizard/LocalPath.h"

TSoundFrame::TSoundFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Sound, QStringLiteral("SoundFrame")) {
  BannerFrameC = AddBanner(QStringLiteral("BannerFrameC"));

  Description = lv::AddLabel(
      this, "Description",
      QStringLiteral("Select sound file you want to be played in the background. Otherwise, "
                     "leave the text box below blank."),
      {43, 68, 410, 25}, lv::LabelSize::Wrapped);
  TLabel = lv::AddLabel(this, "TLabel", QStringLiteral("Wav file :"), {44, 106, 46, 13},
                        lv::LabelSize::ToText);

  WavFile = new QLineEdit(this);
  WavFile->setObjectName(QStringLiteral("WavFile"));
  WavFile->setGeometry(43, 120, 315, 21);
  // The box has no change handler of its own; the document follows its text.
  connect(WavFile, &QLineEdit::textChanged, this,
          [this](const QString& text) { Host().Show.SoundFile = lv::LocalPath(text); });

  Open = lv::AddButton(this, "Open", QStringLiteral("Open..."), {366, 119, 86, 23});
  connect(Open, &QPushButton::clicked, this, &TSoundFrame::OpenClick);

  setTabOrder(Open, BannerFrameC);
  setTabOrder(BannerFrameC, WavFile);
}

void TSoundFrame::ResetPage() {
  // Emptying the box also empties the document's path, through the handler connected in the
  // constructor.
  WavFile->clear();
}

void TSoundFrame::OpenClick() {
  const QStringList chosen = lv::dialogs::RunFileDialog(
      this, {lv::dialogs::FileDialogSpec::Kind::Open, QStringLiteral("Lumivane - Open"),
             QStringLiteral("Sounds (*.wav)")});
  // An empty list means nothing was chosen, and the text stays as it was.
  if (!chosen.isEmpty()) WavFile->setText(chosen.front());
}
