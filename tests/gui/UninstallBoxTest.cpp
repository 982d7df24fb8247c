// The uninstaller's confirmation box: how it looks and what each way of leaving it answers.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "uninstaller/Confirm.h"

using lv::uninstall::Answer;

// Looks at the confirmation box in two ways: built but not run, to check its properties, and run
// through AskConfirmation, to check the answer it gives. The rows of the second test pair an
// action with the expected Answer, and a test data column can hold that type only once it is
// declared as a metatype.
Q_DECLARE_METATYPE(Answer)

class UninstallBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void boxLooksAsDesigned() {
    const auto box = lv::uninstall::MakeConfirmationBox();
    QCOMPARE(box->text(),
             QString("Are you shore do you want to remove\r\nLumivane from your computer?"));
    QCOMPARE(box->windowTitle(), QString("Uninstall Lumivane"));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The cast gives both sides the type QAbstractButton*, which QCOMPARE needs to match.
    QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::Cancel));
    QVERIFY(box->parentWidget() == nullptr);
    QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }

  void answers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Enter") << "Enter" << Answer::No;
    QTest::newRow("Escape") << "Escape" << Answer::Cancel;
    QTest::newRow("closing the box") << "close" << Answer::Cancel;
    QTest::newRow("clicking Yes") << "Yes" << Answer::Yes;
    QTest::newRow("clicking Cancel") << "Cancel" << Answer::Cancel;
  }
  void answers() {
    QFETCH(QString, action);
    QFETCH(Answer, answer);
    // AskConfirmation blocks until the box is left, so the action is queued first. The zero timer
    // fires once the box's own event loop runs, when the box is the active modal widget.
    QTimer::singleShot(0, [action] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      if (action == "Enter") QTest::keyClick(box, Qt::Key_Return);
      if (action == "Escape") QTest::keyClick(box, Qt::Key_Escape);
      if (action == "close") box->close();
      if (action == "Yes") box->button(QMessageBox::Yes)->click();
      if (action == "Cancel") box->button(QMessageBox::Cancel)->click();
    });
    QCOMPARE(lv::uninstall::AskConfirmation(), answer);
  }
};

QTEST_MAIN(UninstallBoxTest)
#include "UninstallBoxTest.moc"
