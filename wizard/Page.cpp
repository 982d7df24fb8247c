#include "Page.h"

#include "Banner.h"
#include "Look.h"

TPageFrame::TPageFrame(QWidget* parent, const QString& name) : QFrame(parent) {
  setObjectName(name);
  setGeometry(0, 0, 495, 311);
  setFont(lv::WizardFont());
  hide();
}

void TPageFrame::SwitchTo(TPageFrame* next) {
  HidePage();
  next->ShowPage();
}

TBannerFrame* TPageFrame::AddBanner(const QString& bannerName) {
  auto* banner = new TBannerFrame(this);
  banner->setObjectName(bannerName);
  BannerSeparator = new QFrame(this);
  BannerSeparator->setObjectName(QStringLiteral("BannerSep"));
  BannerSeparator->setGeometry(0, 57, 495, 2);
  BannerSeparator->setFrameShape(QFrame::HLine);
  BannerSeparator->setFrameShadow(QFrame::Sunken);
  return banner;
}
