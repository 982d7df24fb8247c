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
  TFinishFrame(TPageHost& host, QWidget* parent);
  // "New": the Photos, Sound and Name pages emptied, then the page switch. ("Edit", Back,
  // is the page switch alone.)
  void NextClick() override;
  void TestClick();
  void InstallClick();

  TBannerFrame* BannerF;
  QPushButton* Install;
  QPushButton* Test;
  QLabel* Descr;
};
