// A page of the wizard: a 495 x 311 frame in the page host that takes part in the page
// switch. ShowPage makes it current (frame, banner, Back/Next bindings, button states and
// captions); HidePage hides it. A switch is always the old page's HidePage followed by the
// new page's ShowPage.
#pragma once

#include <QFrame>

class QFrame;
class TBannerFrame;

class TPageFrame : public QFrame {
  Q_OBJECT
 public:
  TPageFrame(QWidget* parent, const QString& name);
  virtual void ShowPage() = 0;
  virtual void HidePage() { hide(); }
  // The page switch: this page's HidePage, then next's ShowPage.
  void SwitchTo(TPageFrame* next);

 protected:
  // The banner aligned to the top of the page with the 2-pixel bevel directly below it.
  TBannerFrame* AddBanner(const QString& bannerName = QStringLiteral("BannerF"));
  QFrame* BannerSeparator = nullptr;
};
