// The wizard shell: start state, the page table's buttons, captions and bindings, Finish's
// Edit and New, and Cancel against closing from the title bar.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>

#include "platform/System.h"
#include "tests/gui/WizardChecks.h"
#include "tests/support/Fixtures.h"
#include "wizard/Banner.h"
#include "wizard/Compiler.h"
#include "wizard/Finish.h"
#include "wizard/Name.h"
#include "wizard/Photos.h"
#include "wizard/Sound.h"
#include "wizard/WMain.h"
#include "wizard/Welcome.h"
#include "wizard/core/SlideList.h"

namespace {

using lv::test::ExpectButtons;
using lv::test::ExpectPage;

// Drives a real TWizardForm by clicking its navigation buttons and checks after each move which
// page shows, what its banner says and how the buttons read. Slides go straight into the global
// lv::SlideList and paths straight into the pages' text fields, so the cases need no real pictures
// or sounds. The form is new for each case, but the list outlives it, which is why the setup
// empties it.
QString Step(const QWidget* page) {
  return page->findChild<TBannerFrame*>()->StepLabel->text();
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    lv::SlideList.clear();
    wizard = new TWizardForm;
    wizard->show();
  }
  void cleanup() { delete wizard; }

  void startsOnWelcome() {
    QCOMPARE(wizard->windowTitle(), QStringLiteral("Lumivane Wizard"));
    QCOMPARE(wizard->size(), QSize(495, 359));
    ExpectPage(*wizard, wizard->WelcomeFrame);
    // Three captions come first, then three flags: Back enabled, Next enabled, Preview shown.
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", false, true, false});
  }

  void walksThePagesForwardAndBack() {
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->PhotosFrame);
    QCOMPARE(Step(wizard->PhotosFrame), QStringLiteral("Select image files (Step 1 of 3)"));
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", true, false, true});
    // Preview is visible but greyed out while the list is empty; the last flag above covers only
    // its being shown.
    QVERIFY(!wizard->PreviewButton->isEnabled());

    // With a slide, Next and Preview come on at the next entry.
    lv::SlideList.push_back({"/p/a.jpg"});
    // Adding to the list directly goes past the page, so its buttons are worked out again by hand;
    // Next has to be on before the click below can leave the page.
    wizard->PhotosFrame->UpdateNavButtons();
    QVERIFY(wizard->PreviewButton->isEnabled());
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->SoundFrame);
    QCOMPARE(Step(wizard->SoundFrame), QStringLiteral("Select sound file (Step 2 of 3)"));
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", true, true, false});

    wizard->SoundFrame->WavFile->setText(QStringLiteral("/s/a.wav"));
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->NameFrame);
    QCOMPARE(Step(wizard->NameFrame), QStringLiteral("Save screen saver (Step 3 of 3)"));
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", true, false, false});

    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->SoundFrame);
    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->PhotosFrame);
    // On the first visit the flags were true, false, true; coming back with one slide in the list
    // turns Next on.
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", true, true, true});
    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);
    ExpectPage(*wizard, wizard->WelcomeFrame);
    QVERIFY(!wizard->PreviewButton->isVisibleTo(wizard));
    QCOMPARE(lv::SlideList.size(), 1u);
    QCOMPARE(wizard->SoundFrame->WavFile->text(), QStringLiteral("/s/a.wav"));
  }

  void finishOffersEditNewAndFinish() {
    lv::SlideList.push_back({"/p/a.jpg"});
    wizard->SoundFrame->WavFile->setText(QStringLiteral("/s/a.wav"));
    wizard->NameFrame->FileName->setText(QStringLiteral("/tmp/a.scr"));
    // HidePage and ShowPage are called as a pair, the page now showing first, in place of the
    // clicks through the pages between.
    wizard->WelcomeFrame->HidePage();
    wizard->FinishFrame->ShowPage();
    ExpectPage(*wizard, wizard->FinishFrame);
    QCOMPARE(Step(wizard->FinishFrame), QStringLiteral("Finished"));
    // The same two buttons get other jobs here: BackButton becomes Edit, which leads to the photos
    // page and not to the one before, and NextButton becomes New.
    ExpectButtons(*wizard, {"Edit", "New", "Finish", true, true, false});

    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);  // Edit keeps everything
    ExpectPage(*wizard, wizard->PhotosFrame);
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", true, true, true});
    QCOMPARE(lv::SlideList.size(), 1u);

    wizard->PhotosFrame->HidePage();
    wizard->FinishFrame->ShowPage();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);  // New empties everything
    ExpectPage(*wizard, wizard->WelcomeFrame);
    ExpectButtons(*wizard, {"< Back", "Next >", "Cancel", false, true, false});
    // New has three places to clear: the global list and the text fields of two pages.
    QVERIFY(lv::SlideList.empty());
    QVERIFY(wizard->SoundFrame->WavFile->text().isEmpty());
    QVERIFY(wizard->NameFrame->FileName->text().isEmpty());
  }

  void cancelDeletesThePreviewButTheTitleBarLeavesIt() {
#ifndef _WIN32  // on Windows the preview lives in the user's temporary folder
    lv::fixtures::TempDir home;
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(home.path().string()));
    // The form was built before the variable was set, so this also shows that the path is worked
    // out at each call. With a scratch folder /tmp/x it is /tmp/x/lumivane/Preview.scr.
    QCOMPARE(QString::fromStdString(wizard->PreviewFileName()),
             QString::fromStdString((home.path() / "lumivane/Preview.scr").string()));
#endif
    const std::string preview = wizard->PreviewFileName();
    QVERIFY(lv::platform::EnsurePreviewFolder());
    lv::fixtures::WriteFile(preview, {1, 2, 3});

    wizard->close();  // the title bar's close box
    QVERIFY(std::filesystem::exists(preview));

    // Closing only hides the form, so the same object can be shown again for the Cancel half.
    wizard->show();
    QTest::mouseClick(wizard->CancelButton, Qt::LeftButton);
    QVERIFY(!wizard->isVisible());
    QVERIFY(!std::filesystem::exists(preview));
    qunsetenv("XDG_RUNTIME_DIR");
  }

 private:
  // Owned by the fixture: init makes it and cleanup deletes it, also after a failed check, so no
  // case may delete it.
  TWizardForm* wizard = nullptr;
};

QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
