// Checks of the wizard's windows shared by the Qt tests: which page is current, what the page
// table gives the shared buttons there, and whether a window's labels show their whole texts.
#pragma once

#include <QPushButton>
#include <QtTest>

#include "wizard/Labels.h"
#include "wizard/Page.h"
#include "wizard/WMain.h"

namespace lv::test {

struct PageButtons {
  QString back, next, cancel;
  bool backEnabled, nextEnabled, previewVisible;
};

// Exactly one page frame is visible: the one named.
inline void ExpectPage(const TWizardForm& w, const QWidget* page) {
  for (const QWidget* p : w.FrameContainer->findChildren<TPageFrame*>(Qt::FindDirectChildrenOnly)) {
    QCOMPARE(p->isVisibleTo(&w), p == page);
  }
}

inline void ExpectButtons(const TWizardForm& w, const PageButtons& b) {
  QCOMPARE(w.BackButton->text(), b.back);
  QCOMPARE(w.NextButton->text(), b.next);
  QCOMPARE(w.CancelButton->text(), b.cancel);
  QCOMPARE(w.BackButton->isEnabled(), b.backEnabled);
  QCOMPARE(w.NextButton->isEnabled(), b.nextEnabled);
  QCOMPARE(w.PreviewButton->isVisibleTo(&w), b.previewVisible);
}

// Every label of window that holds a text lies inside its parent and shows its whole text in
// the font in use at every TextScales.
inline void ExpectWholeTexts(const QWidget& window) {
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;  // a picture
    const QString where = window.objectName() + "." + label->objectName();
    QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(where));
    for (const qreal scale : lv::TextScales(label)) {
      const QSize needed = lv::TextSizeAt(label->font(), label->text(), scale,
                                          label->wordWrap() ? label->width() : 0);
      qInfo("%s at %g: text %d x %d in %d x %d", qPrintable(where), scale, needed.width(),
            needed.height(), label->width(), label->height());
      QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
               qPrintable(where + " cuts \"" + label->text() + "\""));
    }
  }
}

}  // namespace lv::test
