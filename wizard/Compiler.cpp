#include "Compiler.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "Banner.h"
#include "Dialogs.h"
#include "Finish.h"
#include "Labels.h"
#include "Name.h"
#include "Photos.h"
#include "SelfPath.h"
#include "Sound.h"
#include "UserDirs.h"
#include "WMain.h"

namespace {

// Pending events run, and the bar moves, at most this often during a build: from the page
// cache a chunk takes well under a millisecond, far more often than a screen can show.
constexpr qint64 kPumpIntervalMs = 15;

std::string LocalPath(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

}  // namespace

TCompilerFrame::TCompilerFrame(QWidget* parent)
    : TPageFrame(parent, QStringLiteral("CompilerFrame")),
      RuntimeFile(lv::platform::InstallFolder() + "Lumivane.scr") {
  BannerF = AddBanner();
  Descr =
      lv::AddLabel(this, "Descr", QStringLiteral("Your screen saver is begin built. Please wait."),
                   {43, 68, 214, 13}, false);
  TLabe = lv::AddLabel(this, "TLabe", QStringLiteral("Status :"), {60, 116, 38, 13}, true);
  StatusLabel = lv::AddLabel(this, "StatusLabel", QString(), {104, 116, 0, 13}, false);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(60, 130, 375, 19);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  sincePump_.start();
}

void TCompilerFrame::ShowPage() {
  show();
  BannerF->SetTexts(QStringLiteral("Creating your Screen Saver"),
                    QStringLiteral("Lumivane is creating your screen saver."));
  WizardForm->BackButton->setEnabled(false);
  WizardForm->NextButton->setEnabled(false);
  barPosition_ = 0;
  ProgressBar->setValue(0);
  QCoreApplication::processEvents();
  sincePump_.restart();
}

bool TCompilerFrame::Compile(bool Preview) {
  building_ = true;
  cancelRequested_ = false;
  // A second build must not start from the Preview button while this one lets clicks run.
  const bool previewEnabled = WizardForm->PreviewButton->isEnabled();
  WizardForm->PreviewButton->setEnabled(false);
  ShowPage();

  std::string output;
  if (Preview) {
    lv::platform::EnsurePrivateFolder(lv::platform::PreviewFolder());
    output = WizardForm->PreviewFileName();
  } else {
    output = LocalPath(WizardForm->NameFrame->FileName->text());
  }
  const lv::BuildFailure failure = builder_.Compile(
      lv::SlideList, {RuntimeFile, LocalPath(WizardForm->SoundFrame->WavFile->text()), output});

  building_ = false;
  HidePage();
  WizardForm->PreviewButton->setEnabled(previewEnabled);
  if (failure && failure->Cancelled) {
    // Stopped by Cancel (the temporary file is gone): Cancel can now close the wizard. A
    // wizard closed from its title bar during the build is closed already.
    if (WizardForm->isVisible()) WizardForm->CancelButtonClick();
    return false;
  }
  if (Preview) {
    WizardForm->PhotosFrame->ShowPage();
  } else if (failure) {
    WizardForm->NameFrame->ShowPage();
  } else {
    WizardForm->FinishFrame->ShowPage();
  }
  if (failure) lv::dialogs::ShowError(this, QFile::decodeName(failure->Text().c_str()));
  return !failure;
}

bool TCompilerFrame::RequestCancel() {
  if (!building_) return false;
  cancelRequested_ = true;
  return true;
}

void TCompilerFrame::SetStatus(const std::string& Text) {
  StatusLabel->setText(QString::fromStdString(Text));
  StatusLabel->adjustSize();
  ShowBarPosition();
  Pump();
}

void TCompilerFrame::SetBarMax(std::uint64_t max) {
  // A show file stays below 2 GiB, so every range fits the bar's int.
  ProgressBar->setMaximum(static_cast<int>(max));
}

void TCompilerFrame::SetBarPosition(std::uint64_t position) {
  barPosition_ = position;  // shown at the next pump
}

void TCompilerFrame::ShowBarPosition() {
  // With a sound the position can run past the range (the sound's size replaces the
  // runtime's in it); the bar then stays full.
  ProgressBar->setValue(static_cast<int>(
      std::min<std::uint64_t>(barPosition_, static_cast<std::uint64_t>(ProgressBar->maximum()))));
}

void TCompilerFrame::Pump() {
  if (sincePump_.elapsed() < kPumpIntervalMs) return;
  ShowBarPosition();
  QCoreApplication::processEvents();
  sincePump_.restart();
}

bool TCompilerFrame::CancelRequested() {
  // Closing the wizard from its title bar stops the build as Cancel does.
  return cancelRequested_ || !WizardForm->isVisible();
}
