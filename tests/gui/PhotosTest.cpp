// The Photos page: entry states, commands and their shortcuts, the time editor, the colour
// control, the preview and its failures. The file, colour and error dialogs are answered
// through the dialogs' test hooks.
#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <utility>

#include "platform/ErrorText.h"
#include "tests/support/Fixtures.h"
#include "wizard/Dialogs.h"
#include "wizard/ListRows.h"
#include "wizard/LocalPath.h"
#include "wizard/MouseFrame.h"
#include "wizard/Photos.h"
#include "wizard/PreviewLoader.h"
#include "wizard/SpinEdit.h"
#include "wizard/WMain.h"
#include "wizard/Welcome.h"
#include "wizard/core/PreviewJpeg.h"
#include "wizard/core/SlideList.h"

using lv::fixtures::MakeJpeg;
using lv::fixtures::WriteFile;

// Each test drives a fresh wizard, opened straight at its Photos page, with simulated clicks and
// keys, then compares the list rows, the global SlideList, the preview pixmap and the recorded
// dialog requests. The hooks set in init() answer a dialog from a queue, so a test queues its
// answer before the click that asks for it. Decoding goes on after a click returns: Add and
// ClickRow wait for it through Settle, while AddNoWait and SelectRow come back at once, for tests
// that interrupt it. One deliberately slow photo, made and timed before the first test, sets the
// limits for those tests.
class PhotosTest : public QObject {
  Q_OBJECT
 private slots:
  // The slowest photo the preview takes: a few kilobytes whose coefficients just fit the
  // preview's memory bound, its luma in as many scans as it allows (32), each a refinement that
  // visits every coefficient; and how long its decode takes on its own on this machine.
  void initTestCase() {
    const auto path = dir / "slow.jpg";
    WriteFile(path, lv::fixtures::ProgressiveBomb(9000, 9000, 32, {.refine = true}));
    slowPhoto = QString::fromStdString(path.string());
    QElapsedTimer clock;
    clock.start();
    lv::TPreviewJpeg jpeg;
    lv::TPreviewPixels pixels;
    // Both calls give a value that tests true on failure, so the negation checks for success.
    QVERIFY(!jpeg.LoadFromFile(path.string()));
    // 117 x 117 is the size of the preview label, so this does the same work as the page's own
    // decode of the photo.
    QVERIFY(!jpeg.Decode(117, 117, pixels));
    // Milliseconds for one full decode. Tests that interrupt a decode must finish in under half of
    // this, and the one that lets it run allows four times this plus five seconds.
    slowPhotoTime = clock.elapsed();
  }

  void init() {
    // SlideList is global and the queues belong to the one test object, so all of them outlive a
    // test. Without this clearing, the slides and unused answers of one test would leak into the
    // next.
    lv::SlideList.clear();
    fileAnswers.clear();
    fileQuestions.clear();
    colorAnswers.clear();
    colorQuestions.clear();
    errors.clear();
    lv::dialogs::SetTestHooks({
        [this](const lv::dialogs::FileDialogSpec& request) {
          fileQuestions.push_back(request);
          QStringList answer;
          // An empty queue gives an empty list, which the page takes as a cancelled dialog. A test
          // that wants a cancel simply queues nothing.
          if (!fileAnswers.empty()) {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
          }
          return answer;
        },
        [this](const QColor& initial) {
          colorQuestions.push_back(initial);
          std::optional<QColor> answer;
          // As with files, no queued colour means that the dialog was cancelled.
          if (!colorAnswers.empty()) {
            answer = colorAnswers.front();
            colorAnswers.pop_front();
          }
          return answer;
        },
        [this](const QString& message) { errors.push_back(message); },
        {},
    });
    wizard = new TWizardForm;
    wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    page = wizard->PhotosFrame;
    // The first page is hidden by hand because the test goes to Photos directly and not through
    // the Next button.
    wizard->WelcomeFrame->HidePage();
    page->ShowPage();
  }
  void cleanup() {
    // The wizard is null here after the test that deletes it itself, and deleting null does
    // nothing. The hooks are dropped only once the wizard is gone, since they are what answers its
    // dialogs.
    delete wizard;
    lv::dialogs::SetTestHooks({});
  }

  void entersWithAnEmptyList() {
    const QStringList headings{"Image Name", "Time", "B. Color"};
    QCOMPARE(page->PhotosList->columnCount(), 3);
    for (int c = 0; c < 3; ++c) QCOMPARE(page->PhotosList->headerItem()->text(c), headings[c]);
    QCOMPARE(page->PhotosList->columnWidth(0), 117);
    QCOMPARE(page->PhotosList->columnWidth(1), 64);
    QCOMPARE(page->PhotosList->topLevelItemCount(), 0);
    QVERIFY(page->PreviewImage->pixmap().isNull());
    QVERIFY(!page->TimeEdit->isEnabled());
    QVERIFY(!page->ColorPanel->isEnabled());
    QVERIFY(!page->ColorButton->isEnabled());
    QVERIFY(!wizard->NextButton->isEnabled());
    QVERIFY(!wizard->PreviewButton->isEnabled());
    QCOMPARE(EnabledCommands(), QStringList{"mAdd"});

    // After a Copy, Paste stays available with an empty list until the next reset.
    Add({Photo("a.jpg", 40, 30)});
    // Add leaves the last added row selected, so Copy and Remove both act on the only slide, and
    // the list is empty afterwards.
    page->mCopyClick();
    page->mRemoveClick();
    Reenter();
    QCOMPARE(EnabledCommands(), (QStringList{"mAdd", "mPaste"}));
    page->ResetPage();
    Reenter();
    QCOMPARE(EnabledCommands(), QStringList{"mAdd"});
  }

  void menuItemsAndDialogs() {
    QStringList captions, shortcuts;
    // Separators are written as "-" with an empty shortcut, so both lists keep one entry for each
    // menu line and their positions match.
    for (QAction* a : page->ListMenu->actions()) {
      captions << (a->isSeparator() ? "-" : a->text());
      shortcuts << a->shortcut().toString(QKeySequence::NativeText);
    }
    QCOMPARE(captions, (QStringList{"Add...", "Remove     ", "Edit...", "-", "Move Up", "Move Down",
                                    "-", "Copy", "Paste"}));
    // Ctrl+A and Ctrl+Z move a slide up and down here; they do not have their usual meanings of
    // select all and undo.
    QCOMPARE(shortcuts, (QStringList{"Ins", "Del", "Shift+Ins", "", "Ctrl+A", "Ctrl+Z", "",
                                     "Ctrl+C", "Ctrl+V"}));
    QCOMPARE(page->ListMenu->defaultAction(), page->mAdd);
    QVERIFY(page->mAdd->font().bold());

    const QString a = Photo("a.jpg", 40, 30), b = Photo("b.jpg", 40, 30);
    Add({a});
    fileAnswers.push_back({b});
    page->mEditClick();
    // Request 0 comes from Add and request 1 from Edit: adding lets the user pick several files,
    // replacing only one.
    QCOMPARE(fileQuestions.size(), 2u);
    QCOMPARE(fileQuestions[0].kind, lv::dialogs::FileDialogSpec::Kind::OpenMany);
    QCOMPARE(fileQuestions[0].title, QStringLiteral("Lumivane - Open jpg image(s)"));
    QCOMPARE(fileQuestions[1].kind, lv::dialogs::FileDialogSpec::Kind::Open);
    QCOMPARE(fileQuestions[1].title, QStringLiteral("Lumivane - Replace with"));
    for (const auto& q : fileQuestions)
      QCOMPARE(q.filter, QStringLiteral("Jpg images (*.jpg *.jpeg)"));
    QCOMPARE(lv::SlideList[0].ImageFile, b.toStdString());
    // Only the file changed: the row still has the default time and colour.
    QCOMPARE(Row(0), (QStringList{"b.jpg", "60 sec.", "E74538"}));

    page->mAddClick();  // cancelled: nothing changes
    QCOMPARE(lv::SlideList.size(), 1u);
  }

  void commandsFollowTheSelectedRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("enabled");
    // These three are enabled whichever row is selected. The expected lists follow menu order,
    // because EnabledCommands collects names in that order and the comparison is exact.
    const QStringList always{"mAdd", "mRemove", "mEdit"};
    QTest::newRow("first") << 0 << always + QStringList{"mMoveDown", "mCopy"};
    QTest::newRow("middle") << 1 << always + QStringList{"mMoveUp", "mMoveDown", "mCopy"};
    QTest::newRow("last") << 2 << always + QStringList{"mMoveUp", "mCopy"};
  }
  void commandsFollowTheSelectedRow() {
    QFETCH(int, row);
    QFETCH(QStringList, enabled);
    const QString p = Photo("a.jpg", 40, 30);
    // The same file may be listed more than once, so the rows can be told apart only by their
    // index.
    Add({p, p, p});
    ClickRow(row);
    QCOMPARE(page->Editor().SelectedIndex(), row);
    QCOMPARE(EnabledCommands(), enabled);
  }

  void shortcutsWorkOnTheFocusedList() {
    const QString a = Photo("a.jpg", 40, 30), b = Photo("b.jpg", 40, 30);
    // The second photo, b.jpg, is selected after this, which is why moving down has no effect at
    // first and moving up swaps the two.
    Add({a, b});
    FocusList();
    QTest::keyClick(page->PhotosList, Qt::Key_Z, Qt::ControlModifier);  // last row: nothing
    QCOMPARE(Files(), (QStringList{"a.jpg", "b.jpg"}));
    QTest::keyClick(page->PhotosList, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Files(), (QStringList{"b.jpg", "a.jpg"}));
    QCOMPARE(page->Editor().SelectedIndex(), 0);
    QTest::keyClick(page->PhotosList, Qt::Key_A, Qt::ControlModifier);  // first row: nothing
    QCOMPARE(Files(), (QStringList{"b.jpg", "a.jpg"}));

    QTest::keyClick(page->PhotosList, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(page->PhotosList, Qt::Key_V, Qt::ControlModifier);
    // The copy and its source have the same name, so this shows that a slide was added next to
    // b.jpg but not which of the two is the new one.
    QCOMPARE(Files(), (QStringList{"b.jpg", "b.jpg", "a.jpg"}));

    QTest::keyClick(page->PhotosList, Qt::Key_Delete);
    QCOMPARE(Files(), (QStringList{"b.jpg", "a.jpg"}));
    QCOMPARE(page->Editor().SelectedIndex(), -1);       // the first slide went: nothing selected
    QTest::keyClick(page->PhotosList, Qt::Key_Delete);  // no selection: nothing
    QCOMPARE(Files(), (QStringList{"b.jpg", "a.jpg"}));

    // No answer is queued, so this dialog counts as cancelled. It is the second request, after the
    // one made by Add.
    QTest::keyClick(page->PhotosList, Qt::Key_Insert);
    QCOMPARE(fileQuestions.back().title, QStringLiteral("Lumivane - Open jpg image(s)"));
    QCOMPARE(fileQuestions.size(), 2u);

    wizard->BackButton->setFocus();  // away from the list the shortcuts do nothing
    // Focus may arrive only after events are processed, so the key is sent once the button really
    // has it.
    QTRY_VERIFY(wizard->BackButton->hasFocus());
    QTest::keyClick(wizard->BackButton, Qt::Key_Insert);
    QCOMPARE(fileQuestions.size(), 2u);
  }

  void timeEditorTypingSteppingAndClamping() {
    Add({Photo("a.jpg", 40, 30)});
    QLineEdit* text = page->TimeEdit->findChild<QLineEdit*>();
    QCOMPARE(page->TimeEdit->minimum(), 1);
    QCOMPARE(page->TimeEdit->maximum(), 65535);
    QCOMPARE(page->TimeEdit->singleStep(), 10);
    QCOMPARE(text->maxLength(), 5);

    Type("90");
    QCOMPARE(Row(0)[1], QStringLiteral("90 sec."));
    // One step adds 10 to the typed 90, and the result is stored at once, like typed text.
    ClickUpButton();
    QCOMPARE(text->text(), QStringLiteral("100"));
    QCOMPARE(lv::SlideList[0].Time, 100);

    // An empty field stores the minimum, 1, but stays empty even when the focus leaves. The
    // out-of-range numbers below differ: their text is corrected at that moment.
    Type("");
    QCOMPARE(lv::SlideList[0].Time, 1);
    QCOMPARE(Row(0)[1], QStringLiteral("1 sec."));
    FocusList();
    QCOMPARE(text->text(), QString());
    QCOMPARE(lv::SlideList[0].Time, 1);

    // Each pair is the typed text and the time it must give: 0 rises to the minimum 1, and 70000
    // falls to the maximum 65535.
    const std::pair<QString, int> clamped[] = {{"0", 1}, {"70000", 65535}};
    for (const auto& [typed, time] : clamped) {
      Type(typed);
      QCOMPARE(text->text(), typed);
      QCOMPARE(lv::SlideList[0].Time, time);  // stored clamped while typing
      FocusList();
      QCOMPARE(text->text(), QString::number(time));
      QCOMPARE(lv::SlideList[0].Time, time);
    }
    Type("700001");  // five characters at most
    QCOMPARE(text->text(), QStringLiteral("70000"));
  }

  void thePagesOwnTimeChangesStoreNothing() {
    const QString p = Photo("a.jpg", 40, 30);
    Add({p, p});
    // Slide 1 is selected, yet a value set from code must not reach it. The page fills this field
    // itself when the selection changes, and storing such a change could overwrite a slide's time.
    page->TimeEdit->setValue(500);
    QCOMPARE(lv::SlideList[1].Time, 60);
  }

  // While the slowest photo the preview takes is being decoded, the page answers: a timer
  // fires, and a click on another slide shows that slide's time at once and its photo long
  // before the slow decode would have ended. The slow photo never shows, and no slide's time
  // goes to another.
  void aNewerSelectionStopsAPreviewStillDecoding() {
    Add({slowPhoto, Photo("wide.jpg", 400, 300)});
    // The last photo is selected, so slide 1 gets 30 while slide 0 keeps the default 60. The two
    // different times reveal a value that lands on the wrong slide.
    Type("30");
    bool decodingSlide0 = false;
    // The timer is queued before the click but can fire only when Settle runs the event loop, so
    // by then the decode for slide 0 has been started. The flag proves that it was still running
    // when the second selection was made.
    QTimer::singleShot(0, page, [this, &decodingSlide0] {
      decodingSlide0 = page->PreviewLoader->Busy() && page->Editor().SelectedIndex() == 0;
      SelectRow(1);
    });
    QElapsedTimer clock;
    clock.start();
    SelectRow(0);
    // The time of slide 0 shows straight after the click, before its photo is decoded.
    QCOMPARE(page->TimeEdit->text(), QStringLiteral("60"));
    Settle();
    QVERIFY2(clock.elapsed() < slowPhotoTime / 2,
             qPrintable(QString("%1 ms after the click, the slow photo alone takes %2 ms")
                            .arg(clock.elapsed())
                            .arg(slowPhotoTime)));
    QVERIFY(decodingSlide0);
    QCOMPARE(page->Editor().SelectedIndex(), 1);
    QCOMPARE(page->TimeEdit->text(), QStringLiteral("30"));
    // 400 x 300 scaled to a width of 117 gives a height of 117 * 300 / 400 = 87.75, rounded to 88.
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 88));
    // The slow photo would be grey, so this colour shows that the pixels come from the second
    // photo.
    QVERIFY(Near(page->PreviewImage->pixmap().toImage().pixelColor(58, 44), {200, 100, 50}));
    QVERIFY(errors.empty());
    QCOMPARE(lv::SlideList[0].Time, 60);
    QCOMPARE(lv::SlideList[1].Time, 30);
  }

  // Leaving the page stops the decode under way, coming back begins it again, and the wizard
  // closes at once while it runs.
  void leavingThePageStopsTheDecodeAndClosingWaitsForNone() {
    AddNoWait({slowPhoto});
    QVERIFY(page->PreviewLoader->Busy());
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    QVERIFY(!page->isVisible());
    // Waiting only half of a full decode tells a stopped decode from one that simply ran to its
    // end.
    QTRY_VERIFY_WITH_TIMEOUT(!page->PreviewLoader->Busy(), slowPhotoTime / 2);
    QVERIFY(page->PreviewImage->pixmap().isNull());

    // Back on the page the decode runs to its end: the slow photo is grey.
    QTest::mouseClick(wizard->BackButton, Qt::LeftButton);
    QVERIFY(page->isVisible());
    // The wait is far longer than the default because this decode must finish, and it may run
    // slower here than it did alone.
    Settle(5000 + slowPhotoTime * 4);
    // The slow photo is square, so it fills the whole 117 x 117 area.
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 117));
    QVERIFY(Near(page->PreviewImage->pixmap().toImage().pixelColor(58, 58), {128, 128, 128}));
    QVERIFY(errors.empty());

    // Adding the photo again selects the new row and starts another decode, so there is one under
    // way when the wizard is deleted.
    AddNoWait({slowPhoto});
    QVERIFY(page->PreviewLoader->Busy());
    clock.restart();
    delete wizard;
    // cleanup() deletes this pointer too, so it must be null by then.
    wizard = nullptr;
    QVERIFY2(clock.elapsed() < slowPhotoTime / 2, qPrintable(QString::number(clock.elapsed())));
  }

  void previewFitsThePhoto() {
    Add({Photo("big.jpg", 400, 300), Photo("small.jpg", 100, 80)});
    // The last photo is the selected one. At 100 x 80 it already fits in 117 x 117 and is not
    // enlarged.
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(100, 80));
    ClickRow(0);
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 88));
    // The label keeps its full size whatever the photo's shape, and the smaller pixmap is centred
    // in it.
    QCOMPARE(page->PreviewImage->size(), QSize(117, 117));
    QCOMPARE(page->PreviewImage->alignment(), Qt::AlignCenter);
    const QImage shown = page->PreviewImage->pixmap().toImage();
    const QColor centre = shown.pixelColor(58, 44);
    // JPEG does not keep colours exactly, so each channel may be off by a few levels.
    QVERIFY(qAbs(centre.red() - 200) < 8 && qAbs(centre.green() - 100) < 8);
  }

  // A photo named in other languages' letters keeps them in its row, its preview and the
  // slide's path: accents, Chinese, an emoji beyond the first plane.
  void aPhotoNamedInAnyLanguageKeepsItsLetters() {
    // The emoji needs two UTF-16 units, so code that handles one unit at a time would break it.
    const QString name = QStringLiteral("F\u00EAte d \u00E9t\u00E9 2 \u7167\u7247 ") +
                         QString::fromUcs4(U"\U0001F305") + QStringLiteral(".jpg");
    // The path is built from UTF-16 and read back as UTF-16 below, which leaves the locale's
    // narrow encoding out of both conversions.
    const std::filesystem::path path = dir.path() / std::filesystem::path(name.toStdU16String());
    WriteFile(path, MakeJpeg(400, 300, {200, 100, 50}));
    const QString shown = QString::fromStdU16String(path.u16string());
    Add({shown});
    QCOMPARE(errors.size(), 0u);
    QCOMPARE(Row(0)[0], name);
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 88));
    QCOMPARE(lv::ShownPath(lv::SlideList[0].ImageFile), shown);
  }

  // A photo shown at its own size: the preview holds the decoded pixels themselves, also
  // after a walk to the Name page and back, when the decoder's buffers are long gone.
  void previewAtThePhotosOwnSizeKeepsItsPixels() {
    const QString path = dir.path().string().c_str() + QStringLiteral("/own.jpg");
    WriteFile(path.toStdString(), MakeJpeg(100, 80, {30, 160, 220}, false, true));
    // The same decoder reads the same file at full size, so the preview can be compared byte for
    // byte with no tolerance for JPEG loss.
    lv::TPreviewJpeg reference;
    QVERIFY(!reference.LoadFromFile(path.toStdString()));
    lv::TPreviewPixels expected;
    QVERIFY(!reference.Decode(100, 80, expected));
    QCOMPARE(QSize(expected.Width, expected.Height), QSize(100, 80));
    Add({path});
    QCOMPARE(PreviewMismatch(expected), QString());
    // Two steps forward and two back end on the Photos page again.
    for (QPushButton* button :
         {wizard->NextButton, wizard->NextButton, wizard->BackButton, wizard->BackButton})
      QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(page->isVisible());
    // Memory freed by the decoder is likely to be reused here, so a pixmap that still pointed into
    // it would show other pixels in the comparison below.
    Photo("other.jpg", 100, 80);  // fresh heap traffic of the same size
    QCOMPARE(page->PreviewImage->grab().size(), QSize(117, 117));  // paints the label
    QCOMPARE(PreviewMismatch(expected), QString());
  }

  void aPhoneUprightPhotoStandsUprightInThePreview() {
    // Stored 400 x 300, red above blue, with the orientation "turned a quarter clockwise":
    // upright it is 300 x 400, blue on the left and red on the right.
    lv::fixtures::JpegOptions options;
    options.orientation = 6;
    const auto path = dir / "phone.jpg";
    WriteFile(
        path,
        lv::fixtures::EncodeJpeg(
            400, 300,
            [](int, int y) {
              return y < 150 ? lv::fixtures::Rgb{220, 20, 20} : lv::fixtures::Rgb{20, 20, 220};
            },
            options));
    Add({QString::fromStdString(path.string())});
    // Upright, the photo is 300 x 400, so the height takes the full 117 and the width is 117 * 300
    // / 400 = 87.75, rounded to 88.
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(88, 117));
    const QImage shown = page->PreviewImage->pixmap().toImage();
    // The colours meet near column 44, half of 88. Columns 20 and 68 lie well to either side, away
    // from the blurred edge.
    QVERIFY(shown.pixelColor(20, 58).blue() > 180 && shown.pixelColor(20, 58).red() < 60);
    QVERIFY(shown.pixelColor(68, 58).red() > 180 && shown.pixelColor(68, 58).blue() < 60);
  }

  void emptySpaceKeepsTheViewAndTheColourGoesToTheLastSlide() {
    const QString p = Photo("a.jpg", 40, 30);
    Add({p, p, p});
    ClickRow(1);
    const QSize shown = page->PreviewImage->pixmap().size();
    // Three rows leave the bottom of the list empty, so a click five pixels above its lower edge
    // hits no row and clears the selection.
    QTest::mouseClick(page->PhotosList->viewport(), Qt::LeftButton, {},
                      QPoint(10, page->PhotosList->viewport()->height() - 5));
    QVERIFY(!page->Editor().HasSelection());
    QCOMPARE(EnabledCommands(), QStringList{"mAdd"});
    QCOMPARE(page->PreviewImage->pixmap().size(), shown);
    QVERIFY(page->ColorPanel->isEnabled());

    // A right click on the shape opens the dialog too, at the current colour.
    colorAnswers.push_back(QColor(10, 20, 30));
    QTest::mouseClick(page->ColorButton, Qt::RightButton);
    QCOMPARE(colorQuestions.size(), 1u);
    // The row shows the colour as blue, green, red: E74538 means blue E7, green 45, red 38, so the
    // dialog must open at red 0x38, green 0x45, blue 0xE7.
    QCOMPARE(colorQuestions[0], QColor(0x38, 0x45, 0xE7));
    // Red is in the lowest byte: 10, 20, 30 are 0A, 14, 1E in hex, which gives 0x001E140A. It went
    // to slide 1, the last one selected, although no row is selected now.
    QCOMPARE(lv::SlideList[1].Color, 0x001E140Au);
    QCOMPARE(Row(1)[2], QStringLiteral("1E140A"));
    QCOMPARE(page->ColorButton->palette().color(QPalette::Window), QColor(10, 20, 30));

    // The panel's rim acts as the shape; a cancelled dialog changes nothing.
    QTest::mousePress(page->ColorPanel, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(page->ColorPanel->frameShadow(), QFrame::Sunken);
    QTest::mouseRelease(page->ColorPanel, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(page->ColorPanel->frameShadow(), QFrame::Raised);
    QCOMPARE(colorQuestions.size(), 2u);
    QCOMPARE(colorQuestions[1], QColor(10, 20, 30));
    QCOMPARE(lv::SlideList[1].Color, 0x001E140Au);

    Type("300");  // no selected row: the time goes nowhere
    QCOMPARE(lv::SlideList[1].Time, 60);
  }

  void removingTheFirstOrTheOnlySlide() {
    const QString p = Photo("a.jpg", 40, 30);
    Add({p, p});
    ClickRow(0);
    page->mRemoveClick();
    // Removing the first slide selects no neighbour, so the preview and the editors are emptied
    // and disabled. Next stays enabled because one slide is left.
    QCOMPARE(page->Editor().SelectedIndex(), -1);
    QVERIFY(page->PhotosList->selectedItems().isEmpty());
    QVERIFY(page->PreviewImage->pixmap().isNull());
    QVERIFY(!page->TimeEdit->isEnabled());
    QVERIFY(!page->ColorButton->isEnabled());
    QVERIFY(wizard->NextButton->isEnabled());

    ClickRow(0);
    page->mRemoveClick();
    QCOMPARE(page->PhotosList->topLevelItemCount(), 0);
    QVERIFY(!wizard->NextButton->isEnabled());
    QVERIFY(!wizard->PreviewButton->isEnabled());
  }

  void anUndecodablePhotoShowsTheErrorBoxAndStaysListed() {
    const QString good = Photo("good.jpg", 400, 300);
    const QString text = dir.path().string().c_str() + QStringLiteral("/text.jpg");
    WriteFile(text.toStdString(), {'n', 'o', 't'});
    // This file is never written, so opening it fails with the system's "no such file" error,
    // whose text is checked below.
    const QString gone = dir.path().string().c_str() + QStringLiteral("/gone.jpg");
    Add({good});
    Add({text});
    QCOMPARE(errors.size(), 1u);
    QVERIFY2(errors[0].contains("Not a JPEG file"), qPrintable(errors[0]));
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 88));  // the previous photo stays
    QCOMPARE(page->TimeEdit->isEnabled(), true);
    Add({gone});
    QCOMPARE(errors.size(), 2u);
    QVERIFY2(errors[1].contains(QString::fromStdString(lv::platform::ErrorText(ENOENT))),
             qPrintable(errors[1]));
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 88));
    // A few hundred kilobytes that claim 16000 x 16000 pixels in 999 scans: refused for the
    // memory its decode would need. Its header was read: the preview is empty.
    const QString bomb = dir.path().string().c_str() + QStringLiteral("/bomb.jpg");
    WriteFile(bomb.toStdString(), lv::fixtures::ProgressiveBomb(16000, 16000, 999));
    Add({bomb});
    QCOMPARE(errors.size(), 3u);
    QVERIFY2(errors[2].contains("needs too much memory"), qPrintable(errors[2]));
    // The two earlier failures left the previous photo on show. This one empties the preview,
    // because the file was recognised as a JPEG before it was refused.
    QVERIFY(page->PreviewImage->pixmap().isNull());
    // A failed preview does not remove the slide, and the newest one remains selected.
    QCOMPARE(Files(), (QStringList{"good.jpg", "text.jpg", "gone.jpg", "bomb.jpg"}));
    QCOMPARE(page->Editor().SelectedIndex(), 3);
  }

  void theListReportsEachSelectionChangeOnceInOrder() {
    QTreeWidget list;
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setColumnCount(3);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QStringList reports;
    // The row helper is tried on a plain list without the wizard, so the reports come from it and
    // not from the page's own logic.
    TListViewRows rows(&list, [&reports](int row, bool on) {
      reports << QString(on ? "select %1" : "deselect %1").arg(row);
    });
    // Returns the reports so far and leaves the list empty, so each comparison covers only what
    // happened since the one before.
    const auto take = [&reports] { return std::exchange(reports, {}); };
    const auto click = [&list](const QPoint& at) {
      QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    };
    for (int i = 0; i < 3; ++i) rows.InsertRow(i, {"n", "60 sec.", "E74538"});
    // Inserting rows selects none of them and reports nothing.
    QCOMPARE(take(), QStringList());
    rows.SelectRow(2);
    QCOMPARE(take(), QStringList{"select 2"});
    rows.SelectRow(0);
    // The old row is reported before the new one, so a listener can finish with one slide before
    // it takes up the next.
    QCOMPARE(take(), (QStringList{"deselect 2", "select 0"}));
    rows.SelectRow(0);
    QCOMPARE(take(), QStringList());
    rows.InsertRow(0, {"m", "60 sec.", "E74538"});  // the selected row moves to 1 silently
    // Row 3 is the last of four and not selected, so its removal is silent as well.
    rows.DeleteRow(3);
    QCOMPARE(take(), QStringList());
    QCOMPARE(rows.SelectedRow(), 1);
    // Deleting the selected row reports its index once, and no other row is selected in its place.
    rows.DeleteRow(1);
    QCOMPARE(take(), QStringList{"deselect 1"});
    QCOMPARE(rows.SelectedRow(), -1);

    // Two rows are left. Mouse clicks must give the same reports in the same order as SelectRow
    // does.
    click(list.visualItemRect(list.topLevelItem(0)).center());
    QCOMPARE(take(), QStringList{"select 0"});
    click(list.visualItemRect(list.topLevelItem(1)).center());
    QCOMPARE(take(), (QStringList{"deselect 0", "select 1"}));
    click(QPoint(5, list.viewport()->height() - 5));
    QCOMPARE(take(), QStringList{"deselect 1"});
  }

  void leavingAndComingBackKeepsTheSelection() {
    Add({Photo("a.jpg", 400, 300)});
    page->HidePage();
    // Reenter hides the page a second time before showing it, so this also covers hiding a page
    // that is already hidden.
    Reenter();
    QVERIFY(page->Editor().HasSelection());
    QCOMPARE(page->PreviewImage->pixmap().size(), QSize(117, 88));
    QVERIFY(page->mRemove->isEnabled());
    QVERIFY(wizard->PreviewButton->isVisible());
  }

 private:
  // Where the preview first differs from the expected pixels; empty when it shows them all.
  QString PreviewMismatch(const lv::TPreviewPixels& expected) const {
    // The pixmap may hold another format, so it is converted to four bytes a pixel to match the
    // layout of the expected bytes.
    const QImage shown =
        page->PreviewImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != QSize(expected.Width, expected.Height))
      return QString("size %1 x %2").arg(shown.width()).arg(shown.height());
    const std::size_t rowBytes = std::size_t(expected.Width) * 4;
    for (int y = 0; y < expected.Height; ++y) {
      // The image's rows are found through constScanLine, which allows for padding between them;
      // the expected rows follow each other directly, Width * 4 bytes apart.
      const auto* row = reinterpret_cast<const std::uint8_t*>(shown.constScanLine(y));
      const std::uint8_t* want = expected.Bytes.data() + y * rowBytes;
      for (std::size_t x = 0; x < rowBytes; ++x)
        if (row[x] != want[x]) return QString("pixel %1, %2").arg(x / 4).arg(y);
    }
    return {};
  }
  // Writes a JPEG of one colour into the test folder and returns its path. Using a name again
  // overwrites the earlier file.
  QString Photo(const QString& name, int width, int height) {
    const auto path = dir / name.toStdString();
    WriteFile(path, MakeJpeg(width, height, {200, 100, 50}));
    return QString::fromStdString(path.string());
  }
  // Adds the photos and waits for the last one's preview.
  void Add(const QStringList& paths) {
    AddNoWait(paths);
    Settle();
  }
  void AddNoWait(const QStringList& paths) {
    // The click asks for the files before it returns, so the answer has to be queued first.
    fileAnswers.push_back(paths);
    page->mAddClick();
  }
  // Waits until the preview's decode has ended and its report has arrived.
  void Settle(int timeout = 5000) {
    QTRY_VERIFY_WITH_TIMEOUT(!page->PreviewLoader->Busy(), timeout);
    // The loader can stop being busy before its report is delivered. Without this the caller could
    // still see the old preview or miss an error.
    QCoreApplication::processEvents();
  }
  static bool Near(const QColor& shown, lv::fixtures::Rgb expected) {
    return lv::fixtures::Near(
        {std::uint8_t(shown.red()), std::uint8_t(shown.green()), std::uint8_t(shown.blue())},
        expected, 8);
  }
  void Reenter() {
    page->HidePage();
    page->ShowPage();
  }
  QStringList EnabledCommands() const {
    QStringList names;
    // Object names are used because they stay the same when a caption changes.
    for (QAction* a : page->ListMenu->actions())
      if (!a->isSeparator() && a->isEnabled()) names << a->objectName();
    return names;
  }
  QStringList Row(int row) const {
    const QTreeWidgetItem* item = page->PhotosList->topLevelItem(row);
    return {item->text(0), item->text(1), item->text(2)};
  }
  QStringList Files() const {
    QStringList names;
    for (int r = 0; r < page->PhotosList->topLevelItemCount(); ++r) names << Row(r)[0];
    return names;
  }
  // Clicks the row and waits for its preview.
  void ClickRow(int row) {
    SelectRow(row);
    Settle();
  }
  void SelectRow(int row) {
    QTreeWidget* list = page->PhotosList;
    // The row's rectangle is in the viewport's coordinates, so the click goes to the viewport and
    // not to the list. The row must exist.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(row)).center());
  }
  void FocusList() {
    page->PhotosList->setFocus();
    // List shortcuts work only with the focus here. Taking it from the time field also makes that
    // field correct its text.
    QTRY_VERIFY(page->PhotosList->hasFocus());
  }
  void Type(const QString& typed) {
    page->TimeEdit->setFocus();
    QTRY_VERIFY(page->TimeEdit->hasFocus());
    QLineEdit* text = page->TimeEdit->findChild<QLineEdit*>();
    text->selectAll();
    // The old text is removed first, so typing an empty string leaves the field empty. The page
    // stores a time as the text changes, so values in between may be stored too.
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClicks(text, typed);
  }
  // The arrow is not a widget of its own, so its place is asked from the current style and the
  // click is sent to the spin box at that point.
  void ClickUpButton() {
    QStyleOptionSpinBox option;
    option.initFrom(page->TimeEdit);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.buttonSymbols = page->TimeEdit->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect up = page->TimeEdit->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                             QStyle::SC_SpinBoxUp, page->TimeEdit);
    QTest::mouseClick(page->TimeEdit, Qt::LeftButton, {}, up.center());
  }

  lv::fixtures::TempDir dir;
  QString slowPhoto;
  qint64 slowPhotoTime = 0;
  // Created in init() and deleted in cleanup(), or earlier by a test that then sets it to null.
  // The page pointer below is taken from it and is valid only as long as it lives.
  TWizardForm* wizard = nullptr;
  TPhotosFrame* page = nullptr;
  // Answers are used from the front, one for each dialog, in the order they were queued.
  std::deque<QStringList> fileAnswers;
  std::vector<lv::dialogs::FileDialogSpec> fileQuestions;
  std::deque<QColor> colorAnswers;
  std::vector<QColor> colorQuestions;
  std::vector<QString> errors;
};

// Provides main() with a QApplication and runs the private slots in order, with init() and
// cleanup() around each test. The .moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(PhotosTest)
#include "PhotosTest.moc"
