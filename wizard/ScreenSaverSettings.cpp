/*
 * Lets the user install one show as the screen saver with a wait and a lock choice, and tells how
 * that show stands against what is installed now. The constructor fills the controls from the
 * settings file, connects them and calls Refresh, which stores the installed state in installed_
 * and current_, rewrites the status line and enables the buttons. An edit of the wait or the lock
 * runs Changed alone, which compares the controls with that stored state. ApplyClick keeps a copy
 * of the show, installs the copy and refreshes; OKClick does the same and then closes the window.
 */
#include "wizard/ScreenSaverSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/System.h"
#include "saver/KeptShows.h"
#include "saver/SaverInstall.h"
#include "wizard/Banner.h"
#include "wizard/Dialogs.h"
#include "wizard/Labels.h"
#include "wizard/LocalPath.h"
#include "wizard/Look.h"
#include "wizard/SpinEdit.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// Refresh puts the label back to this box before fitting each text, so the geometry left by the
// last one does not carry over. It ends at y 210, above the separator at 218.
const QRect kStatusBox(43, 170, 410, 40);

// A message of the watcher's core as a sentence of the window.
QString Sentence(const std::string& text) {
  QString sentence = lv::ShownPath(text);
  if (!sentence.isEmpty() && !sentence.endsWith(QLatin1Char('.'))) sentence += QLatin1Char('.');
  return sentence;
}

// The show's name as the user gave it: its file name without ".scr".
QString ShowNameOf(const std::string& show) {
  std::string name = lv::platform::NamePart(show);
  // Cuts by length, which works because the extension is the tail of the name: "Beach.scr" loses 4
  // of its 9 characters.
  name.resize(name.size() - lv::platform::ExtensionPart(name).size());
  return lv::ShownPath(name);
}

// The whole minutes the spin box shows for a wait: a fraction of a minute counts as one.
int WaitMinutes(milliseconds wait) {
  // Rounding up turns 90 seconds into 2 minutes; a wait of zero rounds to 0 and is raised to 1.
  // The clamp runs in the wider count type, before the cast to int could lose anything.
  const auto whole = std::chrono::ceil<minutes>(wait).count();
  return static_cast<int>(std::clamp<decltype(whole)>(
      whole, 1, std::chrono::duration_cast<minutes>(lv::saver::kLongestWait).count()));
}

// What the status line says for the show against what is installed now; current when the
// installed show is this one (or its kept copy).
QString StatusText(const lv::saver::SaverStatus& status, const std::string& show, bool current) {
  // A show that cannot be used hides all the rest: the text is then about its file only, not about
  // what is installed.
  if (const std::string problem = lv::saver::CheckShowFile(show); !problem.empty()) {
    std::error_code error;
    return std::filesystem::exists(show, error)
               ? Sentence(problem)
               : Sentence(problem) + QStringLiteral(" It may have been moved or deleted.");
  }
  QString text;
  const std::string& installed = status.Read.Settings.Show;
  if (current) {
    text = status.WatcherRunning || status.XScreenSaverRunning
               ? QStringLiteral("This show is your screen saver.")
               : QStringLiteral(
                     "This show is your screen saver, but its watcher is not running: "
                     "OK starts it.");
  } else if (!installed.empty()) {
    text = QStringLiteral("Your screen saver is %1 now; OK makes it this one.")
               .arg(ShowNameOf(installed));
  } else {
    text = QStringLiteral("OK makes this show your screen saver.");
  }
  if (status.XScreenSaverRunning) {
    text += QStringLiteral(" xscreensaver runs here and starts it after its own wait.");
  }
  for (const std::string& hindrance : status.Hindrances) {
    text += QLatin1Char(' ') + Sentence(hindrance);
  }
  for (const std::string& problem : status.Read.Problems) {
    text += QLatin1Char(' ') + Sentence(problem);
  }
  return text;
}

}  // namespace

TScreenSaverSettingsForm::TScreenSaverSettingsForm(const std::string& show, QWidget* parent)
    : QWidget(parent) {
  std::error_code error;
  // Normalised as text, "/a/../b/x.scr" becoming "/b/x.scr", so the comparison with the installed
  // path in Refresh does not fail over spelling. Symbolic links are not resolved.
  show_ = std::filesystem::absolute(show, error).lexically_normal().string();
  setObjectName(QStringLiteral("ScreenSaverSettingsForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Lumivane - Screen Saver Settings"));
  setWindowFlags(Qt::Dialog);
  setFixedSize(495, 263);
  lv::UseWizardFont();  // its message boxes too, when it is the program's only window
  setFont(lv::WizardFont());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/lvWizard.png")));

  BannerF = new TBannerFrame(this);
  BannerF->SetTexts(QStringLiteral("Screen Saver Settings"),
                    QStringLiteral("Choose when your screen saver starts and how it ends."));
  BannerSep = lv::AddSeparator(this, "BannerSep", {0, 57, 495, 2});

  ShowLabel = lv::AddLabel(this, "ShowLabel", QStringLiteral("Screen saver :"), {43, 72, 70, 13},
                           lv::LabelSize::ToText);
  ShowName = new QLineEdit(ShowNameOf(show_), this);
  ShowName->setObjectName(QStringLiteral("ShowName"));
  ShowName->setGeometry(43, 86, 315, 21);
  ShowName->setReadOnly(true);
  ShowName->setToolTip(lv::ShownPath(show_));
  Preview = lv::AddButton(this, "Preview", QStringLiteral("Preview"), {366, 85, 86, 23});

  WaitLabel = lv::AddLabel(this, "WaitLabel", QStringLiteral("Wait :"), {43, 122, 29, 13},
                           lv::LabelSize::ToText);
  WaitEdit = new TSpinEdit(this);
  WaitEdit->setObjectName(QStringLiteral("WaitEdit"));
  // Placed from the label's real right edge, since the label is sized to its text. At the designed
  // width of 29, right() is 43 + 29 - 1 = 71 and the box starts at 78.
  WaitEdit->setGeometry(WaitLabel->geometry().right() + 7, 118, 63, 22);
  WaitEdit->setRange(1, WaitMinutes(lv::saver::kLongestWait));
  // Limits the typing, not the value: a number of up to four digits may stand outside the range
  // until the focus leaves or the box is stepped.
  WaitEdit->SetMaxLength(4);
  MinutesLabel =
      lv::AddLabel(this, "MinutesLabel", QStringLiteral("minutes"),
                   {WaitEdit->geometry().right() + 7, 122, 38, 13}, lv::LabelSize::ToText);

  LockCheck = new QCheckBox(QStringLiteral("On resume, lock the screen"), this);
  LockCheck->setObjectName(QStringLiteral("LockCheck"));
  LockCheck->setGeometry(43, 148, 315, 17);

  Status = lv::AddLabel(this, "Status", {}, kStatusBox, lv::LabelSize::Wrapped);

  ButtonSep = lv::AddSeparator(this, "ButtonSep", {0, 218, 495, 2});
  OK = lv::AddButton(this, "OK", QStringLiteral("OK"), {247, 230, 75, 23});
  Cancel = lv::AddButton(this, "Cancel", QStringLiteral("Cancel"), {328, 230, 75, 23});
  Apply = lv::AddButton(this, "Apply", QStringLiteral("Apply"), {409, 230, 75, 23});

  // The wait and the lock the user chose last, whichever show they were for.
  const lv::saver::SettingsRead read = lv::saver::ReadSettings();
  loadedWait_ = read.Settings.Wait;
  loadedMinutes_ = WaitMinutes(loadedWait_);
  WaitEdit->setValue(loadedMinutes_);
  LockCheck->setChecked(read.Settings.LockOnResume);

  // Connected only after the controls are filled, so that loading the settings does not run
  // Changed before Refresh has read what is installed.
  connect(Preview, &QPushButton::clicked, this, &TScreenSaverSettingsForm::PreviewClick);
  connect(OK, &QPushButton::clicked, this, &TScreenSaverSettingsForm::OKClick);
  connect(Cancel, &QPushButton::clicked, this, &TScreenSaverSettingsForm::CancelClick);
  connect(Apply, &QPushButton::clicked, this, &TScreenSaverSettingsForm::ApplyClick);
  connect(WaitEdit, &TSpinEdit::Change, this, &TScreenSaverSettingsForm::Changed);
  connect(LockCheck, &QCheckBox::toggled, this, &TScreenSaverSettingsForm::Changed);
  Refresh();
  // Comes after Refresh, which decides whether OK is enabled: a disabled button takes no focus.
  OK->setFocus();
}

// With 90 seconds in the file the box shows 2, and leaving it there installs 90 seconds. Changing
// it to 3 gives 180 seconds, and going back to 2 gives 90 again.
milliseconds TScreenSaverSettingsForm::ChosenWait() const {
  const int shown = WaitEdit->TextValue();
  return shown == loadedMinutes_ ? loadedWait_ : milliseconds(minutes(shown));
}

void TScreenSaverSettingsForm::Refresh() {
  const lv::saver::SaverStatus status = lv::saver::Status();
  installed_ = status.Read.Settings;
  // The bytes are compared because ApplyClick installs a kept copy, whose path may differ from
  // show_. The cheaper path test goes first, and an empty installed path is never compared.
  current_ = !installed_.Show.empty() &&
             (installed_.Show == show_ || lv::saver::SameBytes(installed_.Show, show_));
  const bool usable = lv::saver::CheckShowFile(show_).empty();
  Preview->setEnabled(usable);
  OK->setEnabled(usable);
  Status->setText(StatusText(status, show_, current_));
  Status->setGeometry(kStatusBox);
  lv::FitText(Status);
  Changed();
}

void TScreenSaverSettingsForm::Changed() {
  const bool same = current_ && installed_.Wait == ChosenWait() &&
                    installed_.LockOnResume == LockCheck->isChecked();
  // OK's enabled state stands for a usable show here, so Refresh must set it, along with current_
  // and installed_, before calling this.
  Apply->setEnabled(OK->isEnabled() && !same);
}

bool TScreenSaverSettingsForm::ApplyClick() {
  const lv::saver::KeptShow kept = lv::saver::KeepShow(show_);
  if (kept.Path.empty()) {
    lv::dialogs::ShowError(this, Sentence(kept.Problem));
    return false;
  }
  const lv::saver::InstallOutcome outcome =
      lv::saver::Install(kept.Path, ChosenWait(), LockCheck->isChecked());
  if (outcome.Installed) {
    // The wait must be stored before the minutes. The other way round, ChosenWait would find the
    // shown minutes equal to loadedMinutes_ and return the old wait. Both must be set before
    // Refresh, whose Changed calls ChosenWait again.
    loadedWait_ = ChosenWait();
    loadedMinutes_ = WaitEdit->TextValue();
  }
  // Runs after a failed install too, so the window shows what is really installed by the time the
  // message appears.
  Refresh();
  if (!outcome.Installed) {
    lv::dialogs::ShowError(this, Sentence(outcome.Message));
  } else if (!outcome.Message.empty()) {
    lv::dialogs::ShowInformation(this, Sentence(outcome.Message));
  }
  return outcome.Installed;
}

void TScreenSaverSettingsForm::OKClick() {
  // After a failure the window stays open with the user's choices in place.
  if (ApplyClick()) close();
}

void TScreenSaverSettingsForm::CancelClick() {
  close();
}

void TScreenSaverSettingsForm::keyPressEvent(QKeyEvent* event) {
  // The form is a plain QWidget, which unlike QDialog does not close on Escape by itself. Escape
  // with a modifier is passed on.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    CancelClick();
  else
    QWidget::keyPressEvent(event);
}

void TScreenSaverSettingsForm::PreviewClick() {
  const lv::saver::KeptShow preview = lv::saver::PreviewShow(show_);
  if (preview.Path.empty()) {
    lv::dialogs::ShowError(this, Sentence(preview.Problem));
  } else if (!lv::platform::ShellExecute(lv::platform::ShellVerb::Open, preview.Path)) {
    lv::dialogs::ShowError(
        this, QStringLiteral("The show %1 could not be started.").arg(lv::ShownPath(preview.Path)));
  }
}

TScreenSaverSettingsForm* lv::OpenScreenSaverSettings(const std::string& show) {
  // Must come from new, because the form deletes itself on closing; the returned pointer is dead
  // after that.
  auto* form = new TScreenSaverSettingsForm(show);
  form->show();
  return form;
}
