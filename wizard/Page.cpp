/*
 * Moves the wizard between pages by hiding one frame and showing the one its page table row names,
 * after which the shell applies the new page's row.
 */
#include "wizard/Page.h"

#include "wizard/Banner.h"
#include "wizard/Labels.h"
#include "wizard/Look.h"
#include "wizard/PageTable.h"

TPageFrame::TPageFrame(TPageHost& host, QWidget* parent, PageId id, const QString& name)
    : QFrame(parent), host_(host), id_(id) {
  setObjectName(name);
  setGeometry(0, 0, 495, 311);
  setFont(lv::WizardFont());
  hide();
}

void TPageFrame::ShowPage() {
  show();
  host_.ApplyPageRow(*this);
}

void TPageFrame::BackClick() {
  // Back has to be set in this page's row: Welcome and Compiler have none, and an empty optional
  // must not be dereferenced.
  SwitchTo(*lv::PageRowOf(id_).Back);
}

void TPageFrame::NextClick() {
  SwitchTo(*lv::PageRowOf(id_).Next);
}

void TPageFrame::SwitchTo(PageId next) {
  HidePage();
  host_.Page(next)->ShowPage();
}

TBannerFrame* TPageFrame::AddBanner(const QString& bannerName) {
  banner_ = new TBannerFrame(this);
  banner_->setObjectName(bannerName);
  BannerSeparator = lv::AddSeparator(this, "BannerSep", {0, 57, 495, 2});
  return banner_;
}
