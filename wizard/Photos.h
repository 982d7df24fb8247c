// The Photos page (step 1 of 3): the slide list and its editing.
#pragma once

#include "Page.h"

class TBannerFrame;

class TPhotosFrame : public TPageFrame {
  Q_OBJECT
 public:
  explicit TPhotosFrame(QWidget* parent);
  void ShowPage() override;
  void HidePage() override;
  void BackClick();
  void NextClick();
  void ResetPage();
  void UpdateNavButtons();

  TBannerFrame* BannerF;
};
