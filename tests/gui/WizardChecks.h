// Checks of the wizard window shared by the Qt tests: which page is current, and what the
// page table gives the shared buttons there.
#pragma once

#include <QPushButton>
#include <QtTest>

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

}  // namespace lv::test
