// The Welcome page, the about box and its links, the Name page's rules through the UI, and
// the whole walk from the first photo to a built show.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <vector>

#include "platform/System.h"
#include "tests/gui/WizardChecks.h"
#include "tests/support/Fixtures.h"
#include "wizard/About.h"
#include "wizard/Compiler.h"
#include "wizard/Dialogs.h"
#include "wizard/Finish.h"
#include "wizard/Labels.h"
#include "wizard/Look.h"
#include "wizard/Name.h"
#include "wizard/Photos.h"
#include "wizard/Sound.h"
#include "wizard/WMain.h"
#include "wizard/Welcome.h"
#include "wizard/core/SlideList.h"

namespace {

struct ShellCall {
  lv::platform::ShellVerb verb;
  std::string path;
  std::string workdir;
};

}  // namespace

class WizardFlowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { lv::platform::UseInstallFolder(LUMIVANE_INSTALL_FOLDER); }

  void init() {
    lv::SlideList.clear();
    wizard = new TWizardForm;
    about = new TAboutForm;
    wizard->show();
    calls.clear();
    lv::platform::SetShellHandler(
        [this](lv::platform::ShellVerb verb, const std::string& path, const std::string& workdir) {
          calls.push_back({verb, path, workdir});
        });
  }
  void cleanup() {
    lv::platform::SetShellHandler({});
    lv::dialogs::SetTestHooks({});
    delete about;
    delete wizard;
  }

  // Each page is found by its own id.
  void everyPageIsFoundByItsId() {
    for (std::size_t i = 0; i < kPageCount; ++i) {
      const auto id = static_cast<PageId>(i);
      QVERIFY(wizard->Page(id) != nullptr);
      QCOMPARE(wizard->Page(id)->Id(), id);
    }
  }

  void welcomeShowsTitleVersionSentenceAndLinks() {
    const TWelcomeFrame& w = *wizard->WelcomeFrame;
    QVERIFY(w.isVisible());
    QCOMPARE(w.Lumivane->text(), QStringLiteral("Lumivane Wizard"));
    QCOMPARE(w.Version->text(), QStringLiteral(LUMIVANE_VERSION_CAPTION));
    const QString tail = w.Label1Tail->isVisible() ? w.Label1Tail->text() + " " : QString();
    QCOMPARE(w.Label1->text() + " " + tail + w.About->text() + " " + w.Label2->text(),
             QStringLiteral("This wizard will guide through the the process of creating a "
                            "Lumivane screen saver for Windows."));
    QCOMPARE(w.NextLabel->text(), QStringLiteral("Click 'Next' to continue."));
    QCOMPARE(w.Tellf->text(), QStringLiteral("Tell a friend"));
    QCOMPARE(w.WelcomeImage->pixmap().size(), QSize(163, 311));
    for (const QLabel* link : {static_cast<QLabel*>(w.About), static_cast<QLabel*>(w.Tellf)}) {
      QVERIFY(link->font().underline());
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(w.About->palette().color(QPalette::WindowText), lv::kLinkColor);
    QCOMPARE(w.Tellf->palette().color(QPalette::WindowText), QColor(255, 134, 12));
    QVERIFY(w.Tellf->font().bold());
    QVERIFY(!wizard->BackButton->isEnabled());
    QVERIFY(wizard->NextButton->isEnabled());
  }

  // The pages, the about box, and the windows the system would give faces of their own:
  // menus, message boxes, the file and colour dialogs.
  void theWizardsFaceIsTahoma() {
    QCOMPARE(QFontInfo(wizard->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(about->font()).family(), QStringLiteral("Tahoma"));
    for (const char* kind : {"QMenu", "QMessageBox", "QColorDialog", "QFileDialog", "QPushButton",
                             "QLabel", "QAbstractItemView", "QHeaderView"}) {
      QCOMPARE(QApplication::font(kind), lv::WizardFont());
    }
    QMessageBox box;
    QCOMPARE(QFontInfo(box.font()).family(), QStringLiteral("Tahoma"));
    QMenu menu;
    QCOMPARE(QFontInfo(menu.font()).family(), QStringLiteral("Tahoma"));
  }

  // Every label of every page and of the about box shows its whole text at 96 and at 144 dpi
  // (and at the screen's own scale) in the font in use, measured; labels whose text fits
  // keep their designed boxes, and none leaves its parent.
  void everyLabelShowsItsWholeText() {
    std::vector<QWidget*> windows = {about};
    for (const PageId id : {PageId::Welcome, PageId::Photos, PageId::Sound, PageId::Name,
                            PageId::Compiler, PageId::Finish}) {
      windows.push_back(wizard->Page(id));
    }
    for (const lv::ShowTarget target : {lv::kThisSystem, lv::kOtherSystem}) {
      wizard->Show.Target = target;
      for (QWidget* window : windows) {
        if (auto* page = qobject_cast<TPageFrame*>(window)) {
          wizard->WelcomeFrame->HidePage();
          page->ShowPage();
        }
        lv::test::ExpectWholeTexts(*window);
        if (QTest::currentTestFailed()) return;
        if (auto* page = qobject_cast<TPageFrame*>(window)) page->HidePage();
      }
    }
    // Where the text fits, the designed box stays; where it does not, the box grows no further
    // than the text needs: the Sound page's description, wrapped in 410 x 25.
    const QLabel* sound = wizard->SoundFrame->Description;
    int needed = 0;
    for (const qreal scale : lv::TextScales(sound)) {
      needed = qMax(needed, lv::TextSizeAt(sound->font(), sound->text(), scale, 410).height());
    }
    qInfo("SoundFrame.Description needs %d of its designed 25 pixels' height", needed);
    QCOMPARE(sound->geometry(), QRect(43, 68, 410, qMax(25, needed)));
  }

  // A sentence's first line that does not fit its page from its place (the Welcome page's at
  // 144 dpi in Wine's Tahoma) gives its last words, as few as it takes, to the label that
  // opens the next line; one that fits keeps them.
  void aLineTooLongForItsPageGivesItsLastWordsToTheNextLine() {
    QWidget page;
    page.resize(160, 100);
    const QString sentence = QStringLiteral("one two three four five six seven eight");
    QLabel* line = lv::AddLabel(&page, "line", sentence, {10, 10, 0, 13}, lv::LabelSize::ToText);
    QLabel* next = lv::AddLabel(&page, "next", QString(), {10, 23, 0, 13}, lv::LabelSize::Fixed);
    QVERIFY(lv::BreakLineInto(line, next));
    QCOMPARE(line->text() + " " + next->text(), sentence);
    QVERIFY(!line->text().isEmpty());
    for (const qreal scale : lv::TextScales(line)) {
      QVERIFY(lv::TextSizeAt(line->font(), line->text(), scale).width() <= page.width() - 10);
    }
    // One word more on the line would not have fitted.
    const QString longer = line->text() + " " + next->text().section(' ', 0, 0);
    bool fits = true;
    for (const qreal scale : lv::TextScales(line)) {
      fits = fits && lv::TextSizeAt(line->font(), longer, scale).width() <= page.width() - 10;
    }
    QVERIFY(!fits);
    QVERIFY(page.rect().contains(line->geometry()));

    QLabel* shortLine = lv::AddLabel(&page, "short", QStringLiteral("one two"), {10, 50, 0, 13},
                                     lv::LabelSize::ToText);
    QLabel* untouched = lv::AddLabel(&page, "untouched", QStringLiteral("x"), {10, 63, 0, 13},
                                     lv::LabelSize::Fixed);
    QVERIFY(!lv::BreakLineInto(shortLine, untouched));
    QCOMPARE(shortLine->text(), QStringLiteral("one two"));
    QCOMPARE(untouched->text(), QStringLiteral("x"));
  }

  // Each piece of a sentence made of labels and links starts a word space after the text
  // before it, or right after it for a comma: no gaps, no overlaps.
  void sentencesReadAsOne() {
    const TWelcomeFrame& w = *wizard->WelcomeFrame;
    std::vector<const QLabel*> welcome = {w.About, w.Label2};
    if (w.Label1Tail->isVisible()) welcome.insert(welcome.begin(), w.Label1Tail);
    const std::vector<std::vector<const QLabel*>> lines = {
        welcome,
        {about->Label1, about->HomePage, about->Label2, about->Support, about->Label3,
         about->Label4},
        {about->Label5, about->Reportb},
        {about->Label6, about->License},
    };
    for (const auto& line : lines) {
      for (std::size_t i = 1; i < line.size(); ++i) {
        const QLabel* before = line[i - 1];
        const QLabel* piece = line[i];
        const QFontMetrics metrics = before->fontMetrics();
        const int gap = piece->x() - (before->x() + metrics.horizontalAdvance(before->text()));
        const int space = piece->text() == "," ? 0 : metrics.horizontalAdvance(' ');
        QVERIFY2(space < 6, qPrintable(before->text()));
        QVERIFY2(gap == space, qPrintable(before->text() + " | " + piece->text()));
        QCOMPARE(piece->y(), before->y());
      }
    }
  }

  void aboutBoxKeepsTheWizardDisabledWhileShown() {
    QVERIFY(!about->isVisible());
    QTest::mouseClick(wizard->WelcomeFrame->About, Qt::LeftButton);
    QVERIFY(about->isVisible());
    QVERIFY(!wizard->isEnabled());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Lumivane"));
    QVERIFY(!(about->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                      Qt::WindowMinMaxButtonsHint)));
    QVERIFY(
        (about->frameGeometry().center() - wizard->frameGeometry().center()).manhattanLength() <=
        2);
    QCOMPARE(about->AboutLogo->pixmap().size(), QSize(120, 70));
    QCOMPARE(about->Version->text(), QStringLiteral(LUMIVANE_VERSION_CAPTION));

    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);  // the wizard takes no input
    QVERIFY(wizard->WelcomeFrame->isVisible());

    QTest::mouseClick(about->OK, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    QVERIFY(wizard->isEnabled());

    // Whatever hides the box gives the wizard back.
    about->show();
    QVERIFY(!wizard->isEnabled());
    about->close();
    QVERIFY(wizard->isEnabled());
  }

  void linksOpenTheirFileFromTheInstallFolderWhateverTheCurrentFolder() {
    lv::fixtures::TempDir elsewhere;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QString::fromStdString(elsewhere.path().string())));
    const std::pair<QLabel*, const char*> links[] = {
        {wizard->WelcomeFrame->Tellf, "Tellf.url"},
        {about->License, "License.htm"},
        {about->HomePage, "Lumivanehp.url"},
        {about->Support, "Support.url"},
        {about->Reportb, "Reportb.url"},
    };
    const std::string folder = lv::platform::InstallFolder();
    for (const auto& [label, file] : links) {
      about->setVisible(label->window() == about);
      calls.clear();
      QTest::mouseClick(label, Qt::LeftButton);
      QCOMPARE(calls.size(), 1u);
      QVERIFY(calls[0].verb == lv::platform::ShellVerb::Open);
      QCOMPARE(calls[0].path, std::string(file));
      QCOMPARE(calls[0].workdir, folder);
      QVERIFY2(QFile::exists(QString::fromStdString(folder + file)), file);
    }
    QVERIFY(about->isVisible());  // the box stays while its links open
    QVERIFY(QDir::setCurrent(before));
  }

  // The Sound and Name pages write their paths into the show document as the file system
  // takes them; New empties them there too.
  void pathsGoIntoTheDocumentAsBytes() {
    const QString sound = QStringLiteral("/tmp/M\u00fcsik/Wellen.wav");
    const QString show = QStringLiteral("/tmp/F\u00e9rias.scr");
    wizard->SoundFrame->WavFile->setText(sound);
    wizard->NameFrame->FileName->setText(show);
#ifndef _WIN32  // on Windows QFile encodes in the ANSI code page; the platform takes UTF-8
    QCOMPARE(wizard->Show.SoundFile, QFile::encodeName(sound).toStdString());
    QCOMPARE(wizard->Show.OutputFile, QFile::encodeName(show).toStdString());
#endif
    QCOMPARE(wizard->Show.SoundFile, std::string("/tmp/M\xc3\xbcsik/Wellen.wav"));
    QCOMPARE(wizard->Show.OutputFile, std::string("/tmp/F\xc3\xa9rias.scr"));

    wizard->WelcomeFrame->HidePage();
    wizard->FinishFrame->ShowPage();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);  // New
    QVERIFY(wizard->Show.SoundFile.empty());
    QVERIFY(wizard->Show.OutputFile.empty());
  }

  void saveDialogChoiceAndTheNextButton_data() {
    QTest::addColumn<QString>("chosen");  // empty: the dialog is cancelled
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("next");
    QTest::newRow("extension added") << "Show"
                                     << "Show.scr" << true;
    QTest::newRow("kept") << "Show.scr"
                          << "Show.scr" << true;
    QTest::newRow("capitals kept, not usable") << "Show.SCR"
                                               << "Show.SCR" << false;
    QTest::newRow("other extension") << "Show.scr.bak"
                                     << "Show.scr.bak.scr" << true;
    QTest::newRow("cancelled") << ""
                               << "Old.scr" << true;
  }
  void saveDialogChoiceAndTheNextButton() {
    QFETCH(QString, chosen);
    QFETCH(QString, text);
    QFETCH(bool, next);
    lv::fixtures::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string()) + "/";
    TNameFrame& name = *ShowNamePage();
    name.FileName->setText(folder + "Old.scr");
    name.FileName->deselect();
    lv::dialogs::TestHooks hooks;
    hooks.file = [&](const lv::dialogs::FileDialogSpec&) {
      return chosen.isEmpty() ? QStringList() : QStringList{folder + chosen};
    };
    lv::dialogs::SetTestHooks(hooks);
    QTest::mouseClick(name.Save, Qt::LeftButton);
    QCOMPARE(name.FileName->text(), folder + text);
    QCOMPARE(name.FileName->selectedText(), name.FileName->text());
    QCOMPARE(wizard->NextButton->isEnabled(), next);
  }

  void nextFollowsTheTypedPathWhileTheNamePageIsShown() {
    lv::fixtures::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    TNameFrame& name = *ShowNamePage();
    name.FileName->setText(QStringLiteral("a.scr"));  // no folder part
    QVERIFY(!wizard->NextButton->isEnabled());
    name.FileName->setText(folder + "/.scr");
    QVERIFY(!wizard->NextButton->isEnabled());
    name.FileName->setText(folder + "/later/a.scr");
    QVERIFY(!wizard->NextButton->isEnabled());

    // Creating the folder changes nothing until the text changes or the page is shown again.
    QVERIFY(QDir().mkdir(folder + "/later"));
    QVERIFY(!wizard->NextButton->isEnabled());
    name.HidePage();
    name.ShowPage();
    QVERIFY(wizard->NextButton->isEnabled());

    // While another page is shown, the rule leaves Next alone.
    name.HidePage();
    wizard->WelcomeFrame->ShowPage();
    name.ResetPage();
    QVERIFY(wizard->NextButton->isEnabled());
  }

  // The show's choices sit under the file name row without moving the designed controls,
  // show their whole texts, are kept in the document across Back and Next, and are reset by
  // New: a new show shrinks photos larger than the screen, cuts and keeps the list's order.
  void nameChoicesAreKeptAcrossPagesAndResetByNew() {
    TNameFrame& name = *ShowNamePage();
    QCOMPARE(name.TLabel->pos(), QPoint(43, 106));
    QCOMPARE(name.FileName->geometry(), QRect(43, 120, 315, 21));
    QCOMPARE(name.Save->geometry(), QRect(366, 119, 86, 23));
    struct Option {
      QCheckBox* box;
      QString text;
      bool checkedWhenNew;
      bool lv::ShowOptions::*option;
    };
    const Option options[] = {
        {name.FitToScreen, QStringLiteral("Shrink photos larger than the screen"), true,
         &lv::ShowOptions::FitToScreen},
        {name.Fade, QStringLiteral("Fade from each photo to the next"), false,
         &lv::ShowOptions::Fade},
        {name.Shuffle, QStringLiteral("Show the photos in random order"), false,
         &lv::ShowOptions::Shuffle},
    };
    QCOMPARE(name.TargetLabel->text(), QStringLiteral("Screen saver for:"));
    QCOMPARE(name.Target->count(), 2);
#ifdef _WIN32
    QCOMPARE(name.Target->itemText(0), QStringLiteral("This PC (Windows)"));
    QCOMPARE(name.Target->itemText(1), QStringLiteral("Linux"));
#else
    QCOMPARE(name.Target->itemText(0), QStringLiteral("This desktop (Linux)"));
    QCOMPARE(name.Target->itemText(1), QStringLiteral("Windows"));
#endif
    const QRect row = name.FileName->geometry().united(name.Save->geometry());
    QList<QWidget*> added = {name.TargetLabel, name.Target};
    for (const Option& o : options) added.push_back(o.box);
    for (const QWidget* widget : added) {
      QVERIFY(widget->isVisible());
      QVERIFY(widget->geometry().top() > row.bottom());
      QVERIFY(name.rect().contains(widget->geometry()));
      QVERIFY(widget->geometry().left() >= row.left());
      QVERIFY(widget->geometry().right() <= name.FileName->geometry().right());
      for (const QWidget* other : added) {
        QVERIFY(other == widget || !other->geometry().intersects(widget->geometry()));
      }
    }
    // The check boxes one under the other, in this order, above the target row.
    for (std::size_t i = 0; i < std::size(options); ++i) {
      const QCheckBox* box = options[i].box;
      QCOMPARE(box->text(), options[i].text);
      QCOMPARE(box->geometry().left(), name.FileName->geometry().left());
      QVERIFY(box->sizeHint().width() <= box->width());
      QVERIFY(box->geometry().bottom() < name.Target->geometry().top());
      if (i > 0) QVERIFY(box->geometry().top() > options[i - 1].box->geometry().bottom());
    }
    QCOMPARE(name.TargetLabel->geometry().left(), name.FileName->geometry().left());
    QVERIFY(name.TargetLabel->fontMetrics().horizontalAdvance(name.TargetLabel->text()) <=
            name.TargetLabel->width());

    const auto expectChoices = [&](bool changed) {
      for (const Option& o : options) {
        QCOMPARE(o.box->isChecked(), o.checkedWhenNew != changed);
        QCOMPARE(wizard->Show.Options.*o.option, o.checkedWhenNew != changed);
      }
      QCOMPARE(name.Target->currentIndex(), changed ? 1 : 0);
      QCOMPARE(wizard->Show.Target, changed ? lv::kOtherSystem : lv::kThisSystem);
    };
    expectChoices(false);
    for (const Option& o : options) o.box->click();
    name.Target->setCurrentIndex(1);
    expectChoices(true);
    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);
    ExpectPage(wizard->SoundFrame, {"< Back", "Next >", "Cancel", true, true, false});
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(wizard->NameFrame, {"< Back", "Next >", "Cancel", true, false, false});
    expectChoices(true);

    name.HidePage();
    wizard->FinishFrame->ShowPage();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);  // New
    ExpectPage(wizard->WelcomeFrame, {"< Back", "Next >", "Cancel", false, true, false});
    expectChoices(false);
  }

  // The Finish page recommends a test for a show of this system; for one of the other system
  // it says what to do with it there, in a box that holds the longer text.
  void finishPageSaysWhatToDoWithTheShow_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("text");
    QTest::newRow("windows")
        << true
        << QStringLiteral(
               "Lumivane has successfully created your screen saver for Windows. Copy "
               "it to a Windows PC, then right-click it there and choose Install. "
               "Press 'Edit' if you want to change your settings.");
    QTest::newRow("linux")
        << false
        << QStringLiteral(
               "Lumivane has successfully created your screen saver for Linux. Copy it "
               "to a Linux desktop with Lumivane installed, then right-click it there and "
               "open it with Lumivane Screen Saver Settings. Press 'Edit' if you want to "
               "change your settings.");
  }
  void finishPageSaysWhatToDoWithTheShow() {
    QFETCH(bool, windows);
    QFETCH(QString, text);
    const lv::ShowTarget target = windows ? lv::ShowTarget::Windows : lv::ShowTarget::Linux;
    const QString recommended = QStringLiteral(
        "Lumivane has successfully created your screen saver. It is recommended "
        "that you test it now. Press 'Edit' if you want to change your settings.");
    TFinishFrame& finish = *wizard->FinishFrame;
    wizard->WelcomeFrame->HidePage();
    for (const lv::ShowTarget shown : {target, lv::kThisSystem}) {
      wizard->Show.Target = shown;
      finish.ShowPage();
      QCOMPARE(finish.Descr->text(), shown == lv::kThisSystem ? recommended : text);
      QCOMPARE(finish.Install->isEnabled(), shown == lv::kThisSystem);
      // The designed box, grown below only as far as the text needs.
      int needed = 27;
      for (const qreal scale : lv::TextScales(finish.Descr)) {
        needed =
            qMax(needed,
                 lv::TextSizeAt(finish.Descr->font(), finish.Descr->text(), scale, 401).height());
      }
      QCOMPARE(finish.Descr->geometry(), QRect(43, 68, 401, needed));
      QVERIFY(finish.Descr->geometry().bottom() < finish.Test->geometry().top());
      finish.HidePage();
    }
  }

  // The whole road with a real runtime file and photos: Welcome, Photos, Sound, Name, the
  // build, Finish; then Edit keeps every choice and New empties them.
  void walksFromTheFirstPhotoToABuiltShowAndStartsOver() {
    lv::fixtures::TempDir dir;
    const QString photo = QString::fromStdString((dir / "Photo.jpg").string());
    lv::fixtures::WriteFile(photo.toStdString(), lv::fixtures::MakeJpeg(64, 48, {9, 99, 199}));
    const std::string sound = (dir / "Sound.wav").string();
    lv::fixtures::WriteFile(sound, lv::fixtures::MakeWav({0, 900, -900, 0}));
    const QString show = QString::fromStdString((dir / "Show.scr").string());
    lv::dialogs::TestHooks hooks;
    hooks.file = [&](const lv::dialogs::FileDialogSpec&) { return QStringList{photo, photo}; };
    lv::dialogs::SetTestHooks(hooks);

    ExpectPage(wizard->WelcomeFrame, {"< Back", "Next >", "Cancel", false, true, false});
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(wizard->PhotosFrame, {"< Back", "Next >", "Cancel", true, false, true});
    wizard->PhotosFrame->mAddClick();
    ExpectPage(wizard->PhotosFrame, {"< Back", "Next >", "Cancel", true, true, true});
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(wizard->SoundFrame, {"< Back", "Next >", "Cancel", true, true, false});
    wizard->SoundFrame->WavFile->setText(QString::fromStdString(sound));
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(wizard->NameFrame, {"< Back", "Next >", "Cancel", true, false, false});
    QTest::keyClicks(wizard->NameFrame->FileName, show);
    ExpectPage(wizard->NameFrame, {"< Back", "Next >", "Cancel", true, true, false});
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);  // the build
    ExpectPage(wizard->FinishFrame, {"Edit", "New", "Finish", true, true, false});

    // The show is the runtime file followed by a payload with the photo and the sound.
    const auto runtime = lv::fixtures::ReadFile(lv::platform::InstallFolder() + "Lumivane.scr");
    const auto built = lv::fixtures::ReadFile(show.toStdString());
    QVERIFY(!runtime.empty());
    QVERIFY(built.size() > runtime.size() + std::filesystem::file_size(photo.toStdString()) +
                               std::filesystem::file_size(sound));
    QVERIFY(std::equal(runtime.begin(), runtime.end(), built.begin()));

    QTest::mouseClick(wizard->FinishFrame->Test, Qt::LeftButton);
    QCOMPARE(calls.size(), 1u);
    QCOMPARE(calls[0].path, show.toStdString());

    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);  // Edit keeps everything
    ExpectPage(wizard->PhotosFrame, {"< Back", "Next >", "Cancel", true, true, true});
    QCOMPARE(lv::SlideList.size(), 2u);
    QCOMPARE(wizard->SoundFrame->WavFile->text(), QString::fromStdString(sound));
    QCOMPARE(wizard->NameFrame->FileName->text(), show);

    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(wizard->NameFrame, {"< Back", "Next >", "Cancel", true, true, false});
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    ExpectPage(wizard->FinishFrame, {"Edit", "New", "Finish", true, true, false});
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);  // New empties everything
    ExpectPage(wizard->WelcomeFrame, {"< Back", "Next >", "Cancel", false, true, false});
    QVERIFY(lv::SlideList.empty());
    QVERIFY(wizard->SoundFrame->WavFile->text().isEmpty());
    QVERIFY(wizard->NameFrame->FileName->text().isEmpty());
  }

 private:
  // The page is the only one shown, with the shared buttons as the page table gives them.
  void ExpectPage(const QWidget* page, const lv::test::PageButtons& b) {
    lv::test::ExpectPage(*wizard, page);
    lv::test::ExpectButtons(*wizard, b);
  }

  TNameFrame* ShowNamePage() {
    wizard->WelcomeFrame->HidePage();
    wizard->NameFrame->ShowPage();
    return wizard->NameFrame;
  }

  TWizardForm* wizard = nullptr;
  TAboutForm* about = nullptr;
  std::vector<ShellCall> calls;
};

QTEST_MAIN(WizardFlowTest)
#include "WizardFlowTest.moc"
