// The Finish page: Test and Install the built show; Edit goes back to the photos, New starts
// over, Finish closes the wizard.
#pragma once

#include "Page.h"

class QLabel;
class QPushButton;
class TBannerFrame;

class TFinishFrame : public TPageFrame {
  Q_OBJECT
 public:
  explicit TFinishFrame(QWidget* parent);
  void ShowPage() override;
  void BackClick();  // "Edit"
  void NextClick();  // "New"
  void TestClick();
  void InstallClick();

  TBannerFrame* BannerF;
  QPushButton* Install;
  QPushButton* Test;
  QLabel* Descr;
};
