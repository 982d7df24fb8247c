#include "wizard/Compiler.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#ifndef _WIN32
#include "builder/BuildSignals.h"
#endif
#include "platform/System.h"
#include "wizard/Banner.h"
#include "wizard/Dialogs.h"
#include "wizard/Labels.h"
#include "wizard/LocalPath.h"

namespace {

// Pending events run, and the bar moves, at most this often during a build: from the page
// cache a chunk takes well under a millisecond, far more often than a screen can show.
constexpr qint64 kPumpIntervalMs = 15;

}  // namespace

TCompilerFrame::TCompilerFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Compiler, QStringLiteral("CompilerFrame")) {
  BannerF = AddBanner();
  Descr =
      lv::AddLabel(this, "Descr", QStringLiteral("Your screen saver is begin built. Please wait."),
                   {43, 68, 214, 13}, lv::LabelSize::ToText);
  TLabe = lv::AddLabel(this, "TLabe", QStringLiteral("Status :"), {60, 116, 38, 13},
                       lv::LabelSize::Fixed);
  StatusLabel =
      lv::AddLabel(this, "StatusLabel", QString(), {104, 116, 0, 13}, lv::LabelSize::ToText);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setGeometry(60, 130, 375, 19);
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  ProgressBar->setTextVisible(false);
  sincePump_.start();
}

void TCompilerFrame::ShowPage() {
  TPageFrame::ShowPage();
  barPosition_ = 0;
  ProgressBar->setValue(0);
  QCoreApplication::processEvents();
  sincePump_.restart();
}

bool TCompilerFrame::Compile(bool Preview) {
#ifndef _WIN32
  // A logout, a shutdown or Ctrl+C in the terminal stops the build as Cancel does; once it
  // has cleaned up, the wizard ends as it was asked to.
  const lv::StopSignalsAsCancel stopSignals;
#endif
  building_ = true;
  cancelRequested_ = false;
  // A second build must not start from the Preview button while this one lets clicks run.
  QPushButton* const preview = Host().PreviewButton;
  const bool previewEnabled = preview->isEnabled();
  preview->setEnabled(false);
  ShowPage();

  // A preview plays here and now, so it is always built for this desktop; it shows the
  // photos as the show will, with the show's options.
  const lv::ShowDocument& show = Host().Show;
  if (Preview) lv::platform::EnsurePreviewFolder();
  const lv::BuildFailure failure = builder_.Compile(
      show.Slides,
      lv::MakeBuildRequest(Preview ? lv::kThisSystem : show.Target, show.SoundFile,
                           Preview ? Host().PreviewFileName() : show.OutputFile, show.Options));

  building_ = false;
  HidePage();
  preview->setEnabled(previewEnabled);
  if (failure && failure->Cancelled) {
    // Stopped by Cancel (the temporary file is gone): Cancel can now close the wizard. A
    // wizard closed from its title bar during the build is closed already.
    if (window()->isVisible()) Host().CancelButtonClick();
    return false;
  }
  if (Preview) {
    Host().Page(PageId::Photos)->ShowPage();
  } else if (failure) {
    Host().Page(PageId::Name)->ShowPage();
  } else {
    Host().Page(PageId::Finish)->ShowPage();
  }
  if (failure) lv::dialogs::ShowError(this, lv::ShownPath(failure->Text()));
  return !failure;
}

bool TCompilerFrame::RequestCancel() {
  if (!building_) return false;
  cancelRequested_ = true;
  return true;
}

void TCompilerFrame::SetStatus(const std::string& Text) {
  StatusLabel->setText(QString::fromStdString(Text));
  lv::SizeToText(StatusLabel);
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
  if (cancelRequested_ || !window()->isVisible()) return true;
#ifndef _WIN32
  if (lv::StopSignalsAsCancel::Requested()) return true;
#endif
  return false;
}
