// The Screen Saver settings window that Install opens on Linux: the show selected, Preview,
// Cancel writing nothing, OK and Apply installing the show and starting the watcher again,
// and every failure shown to the user, Install's own when the window cannot be opened. It runs with
// a scratch configuration folder and an install folder whose watcher is a stand-in
// (FakeWatcher.cpp), on a private X server and network namespace (with-xvfb), so neither
// xscreensaver nor a watcher of the machine's takes part.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <vector>

#include "InstallNames.h"
#include "platform/System.h"
#include "saver/Autostart.h"
#include "saver/KeptShows.h"
#include "saver/SaverInstall.h"
#include "saver/WatcherKey.h"
#include "tests/gui/WizardChecks.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ShowFixtures.h"
#include "wizard/Dialogs.h"
#include "wizard/Finish.h"
#include "wizard/ScreenSaverSettings.h"
#include "wizard/SpinEdit.h"
#include "wizard/WMain.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::minutes;

struct ShellCall {
  lv::platform::ShellVerb verb;
  std::string path;
};

// What the stand-in watcher has written: "started" at each start, "took" each time it was
// handed the settings.
std::string WatcherLog(const fs::path& installFolder) {
  const fs::path log = installFolder / "watcher";
  if (!fs::exists(log)) return {};
  const lv::fixtures::Bytes text = lv::fixtures::ReadFile(log);
  return std::string(text.begin(), text.end());
}

// Types the minutes over the spin box's text, as a user does.
void SetWait(TScreenSaverSettingsForm& form, int minutes) {
  QLineEdit* text = form.WaitEdit->findChild<QLineEdit*>();
  text->selectAll();
  QTest::keyClick(text, Qt::Key_Backspace);
  QTest::keyClicks(text, QString::number(minutes));
}

}  // namespace

class ScreenSaverSettingsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    scratch = std::make_unique<lv::fixtures::TempDir>();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((scratch->path() / "config").string()));
    qputenv("HOME", QByteArray::fromStdString(scratch->path().string()));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((scratch->path() / "run").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((scratch->path() / "data").string()));
    installFolder = scratch->path() / "Lumivane";
    fs::create_directories(installFolder);
    fs::copy_file(FAKE_WATCHER, installFolder / lv::names::kSaverProgram);
    lv::platform::UseInstallFolder(installFolder.string() + "/");
    // A show as the settings take it: a program of this system with a payload behind it.
    show = scratch->path() / "Beach show.scr";
    lv::fixtures::WriteFile(show, lv::testing::ShowFileBytes());
    fs::permissions(show, fs::perms::owner_all);
    calls.clear();
    lv::platform::SetShellHandler(
        [this](lv::platform::ShellVerb verb, const std::string& path, const std::string&) {
          calls.push_back({verb, path});
        });
    errors.clear();
    notes.clear();
    lv::dialogs::SetTestHooks({{},
                               {},
                               [this](const QString& m) { errors << m; },
                               [this](const QString& m) { notes << m; }});
  }

  void cleanup() {
    lv::saver::StopWatcher();
    delete form;
    lv::dialogs::SetTestHooks({});
    lv::platform::SetShellHandler({});
    lv::platform::UseInstallFolder({});
    scratch.reset();
  }

  void installOpensTheWindowWithTheShowSelected() {
    TWizardForm wizard;
    wizard.Show.OutputFile = show.string();
    // The shell's "install" starts "lvWizard --screen-saver-settings SHOW", which does this.
    lv::platform::SetShellHandler(
        [this](lv::platform::ShellVerb verb, const std::string& path, const std::string&) {
          calls.push_back({verb, path});
          if (verb == lv::platform::ShellVerb::Install) form = lv::OpenScreenSaverSettings(path);
        });
    wizard.FinishFrame->InstallClick();
    QVERIFY(form);
    QVERIFY(QApplication::topLevelWidgets().contains(form.data()));
    QVERIFY(form->isVisible());
    QCOMPARE(form->objectName(), QStringLiteral("ScreenSaverSettingsForm"));
    QCOMPARE(form->ShowName->text(), QStringLiteral("Beach show"));
    QVERIFY(form->OK->isEnabled());
    QVERIFY(form->Apply->isEnabled());  // not yet the screen saver
    QCOMPARE(form->WaitEdit->value(),
             std::chrono::duration_cast<minutes>(lv::saver::kDefaultWait).count());
    QVERIFY(!form->LockCheck->isChecked());
    QCOMPARE(form->Status->text(), QStringLiteral("OK makes this show your screen saver."));

    QTest::mouseClick(form->Preview, Qt::LeftButton);
    QCOMPARE(calls.size(), std::size_t{2});
    QCOMPARE(calls[0].verb, lv::platform::ShellVerb::Install);
    QCOMPARE(calls[1].verb, lv::platform::ShellVerb::Open);
    QCOMPARE(calls[1].path, show.string());
  }

  // The install folder holds no wizard to open the window: the Finish page says so.
  void installThatCannotOpenTheWindowIsShown() {
    TWizardForm wizard;
    wizard.Show.OutputFile = show.string();
    lv::platform::SetShellHandler({});
    QVERIFY(!fs::exists(installFolder / lv::names::kWizardProgram));
    wizard.FinishFrame->InstallClick();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QString::fromStdString(show.string())), qPrintable(errors[0]));
    QVERIFY(!fs::exists(lv::saver::SettingsPath()));
  }

  void cancelChangesNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("Escape in the wait") << true;
  }
  void cancelChangesNothing() {
    QFETCH(bool, escape);
    form = lv::OpenScreenSaverSettings(show.string());
    SetWait(*form, 3);
    form->LockCheck->setChecked(true);
    if (escape)
      QTest::keyClick(form->WaitEdit, Qt::Key_Escape);
    else
      QTest::mouseClick(form->Cancel, Qt::LeftButton);
    QTRY_VERIFY(!form);  // closed and gone
    QVERIFY(!fs::exists(lv::saver::SettingsPath()));
    QVERIFY(!fs::exists(lv::saver::AutostartPath()));
    QCOMPARE(WatcherLog(installFolder), "");
    QVERIFY(errors.isEmpty() && notes.isEmpty());
  }

  void okInstallsTheShowAndApplyStartsTheWatcherAgain() {
    form = lv::OpenScreenSaverSettings(show.string());
    SetWait(*form, 3);
    QTest::mouseClick(form->LockCheck, Qt::LeftButton, {}, QPoint(6, 8));  // its box
    QTest::mouseClick(form->OK, Qt::LeftButton);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QTRY_VERIFY(!form);
    // The screen saver is the show's kept copy.
    lv::saver::SettingsRead read = lv::saver::ReadSettings();
    QCOMPARE(read.Settings.Show, Kept());
    QVERIFY(lv::saver::SameBytes(Kept(), show.string()));
    QCOMPARE(read.Settings.Wait, milliseconds(minutes(3)));
    QVERIFY(read.Settings.LockOnResume);
    QVERIFY(read.Problems.empty());
    QVERIFY(fs::exists(lv::saver::AutostartPath()));
    // Started, and handed the settings as they are once it runs.
    QCOMPARE(WatcherLog(installFolder), "started\ntook\n");
    QVERIFY(lv::saver::WatcherRuns());

    // Opened again: what is installed, nothing to apply until something changes.
    form = lv::OpenScreenSaverSettings(show.string());
    QCOMPARE(form->WaitEdit->value(), 3);
    QVERIFY(form->LockCheck->isChecked());
    QCOMPARE(form->Status->text(), QStringLiteral("This show is your screen saver."));
    QVERIFY(!form->Apply->isEnabled());
    SetWait(*form, 7);
    QVERIFY(form->Apply->isEnabled());
    QTest::mouseClick(form->Apply, Qt::LeftButton);
    QVERIFY(form->isVisible());
    QVERIFY(!form->Apply->isEnabled());
    QCOMPARE(lv::saver::ReadSettings().Settings.Wait, milliseconds(minutes(7)));
    // The running watcher takes the new wait, without a restart.
    QCOMPARE(WatcherLog(installFolder), "started\ntook\ntook\n");
    QVERIFY(lv::saver::WatcherRuns());
    QVERIFY(errors.isEmpty() && notes.isEmpty());
  }

  void aWaitOfSecondsStaysUntilTheMinutesChange() {
    QVERIFY(lv::saver::Install(show.string(), std::chrono::seconds(3), false).Installed);
    form = lv::OpenScreenSaverSettings(show.string());
    QCOMPARE(form->WaitEdit->value(), 1);
    QVERIFY(!form->Apply->isEnabled());
    form->LockCheck->setChecked(true);
    QTest::mouseClick(form->Apply, Qt::LeftButton);
    QCOMPARE(lv::saver::ReadSettings().Settings.Wait, milliseconds(std::chrono::seconds(3)));
    SetWait(*form, 2);
    QTest::mouseClick(form->Apply, Qt::LeftButton);
    QCOMPARE(lv::saver::ReadSettings().Settings.Wait, milliseconds(minutes(2)));
  }

  // Each failure's error box names what failed.
  void failuresAreShownToTheUser_data() {
    QTest::addColumn<bool>("settingsUnwritable");
    QTest::newRow("settings folder unusable") << true;
    QTest::newRow("watcher missing") << false;
  }
  void failuresAreShownToTheUser() {
    QFETCH(bool, settingsUnwritable);
    std::string said;
    if (settingsUnwritable) {
      said = (scratch->path() / "config").string();
      lv::fixtures::WriteFile(said, {'x'});  // a file where the folder goes
    } else {
      said = lv::saver::WatcherProgram();
      fs::remove(said);
    }
    form = lv::OpenScreenSaverSettings(show.string());
    QTest::mouseClick(form->OK, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains(QString::fromStdString(said)), qPrintable(errors[0]));
    QVERIFY(form && form->isVisible());  // the user may try again or cancel
    QCOMPARE(WatcherLog(installFolder), "");
  }

  // Installed, but the watcher ends at once (no idle source in this session, say): the user is
  // told that it starts at the next login.
  void aWatcherThatDoesNotStartIsNamed() {
    const fs::path watcher = lv::saver::WatcherProgram();
    fs::remove(watcher);
    const std::string endsAtOnce = "#!/bin/sh\n";
    lv::fixtures::WriteFile(watcher, lv::fixtures::Bytes(endsAtOnce.begin(), endsAtOnce.end()));
    fs::permissions(watcher, fs::perms::owner_all);
    form = lv::OpenScreenSaverSettings(show.string());
    QTest::mouseClick(form->OK, Qt::LeftButton);
    QVERIFY(errors.isEmpty());
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0].contains(QString::fromStdString(watcher.string())) &&
                 notes[0].contains(QStringLiteral("next login")),
             qPrintable(notes[0]));
    QCOMPARE(lv::saver::ReadSettings().Settings.Show, Kept());
    QTRY_VERIFY(!form);
  }

  void aMovedShowIsNamedAndCannotBeInstalled() {
    const fs::path moved = scratch->path() / "Moved show.scr";
    form = lv::OpenScreenSaverSettings(moved.string());
    QCOMPARE(form->ShowName->text(), QStringLiteral("Moved show"));
    QVERIFY2(form->Status->text().contains(QString::fromStdString(moved.string())) &&
                 form->Status->text().contains(QStringLiteral("moved or deleted")),
             qPrintable(form->Status->text()));
    QVERIFY(!form->OK->isEnabled());
    QVERIFY(!form->Apply->isEnabled());
    QVERIFY(!form->Preview->isEnabled());
    QVERIFY(form->Cancel->isEnabled());
  }

  // With the status line's texts for a show to install, an installed one and a moved one.
  void everyLabelShowsItsWholeText() {
    QVERIFY(lv::saver::Install(show.string(), minutes(5), false).Installed);
    const fs::path another = scratch->path() / "Another show.scr";
    fs::copy_file(show, another);
    const fs::path moved = scratch->path() / "A show that was moved to another folder.scr";
    for (const fs::path& path : {another, show, moved}) {
      form = lv::OpenScreenSaverSettings(path.string());
      lv::test::ExpectWholeTexts(*form);
      delete form;
    }
  }

 private:
  // Where OK keeps the show.
  std::string Kept() const { return lv::saver::KeptShowsFolder() + show.filename().string(); }

  std::unique_ptr<lv::fixtures::TempDir> scratch;
  fs::path installFolder;
  fs::path show;
  std::vector<ShellCall> calls;
  QStringList errors;
  QStringList notes;
  QPointer<TScreenSaverSettingsForm> form;
};

QTEST_MAIN(ScreenSaverSettingsTest)
#include "ScreenSaverSettingsTest.moc"
