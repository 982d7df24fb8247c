// The Finish page: Test and Install the built show; Edit goes back to the photos, New starts
// over, Finish closes the wizard. A show for the other system cannot be installed here (the
// page says what to do with it there); a Windows show is tested under Wine where Wine is
// installed.
#pragma once

#include "wizard/Page.h"

class QLabel;
class QPushButton;
class TBannerFrame;

class TFinishFrame : public TPageFrame {
  Q_OBJECT
 public:
  TFinishFrame(TPageHost& host, QWidget* parent);
  // The page switch's part, then Install and Test as the show's target allows.
  void ShowPage() override;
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
