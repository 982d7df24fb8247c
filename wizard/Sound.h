// The Sound page (step 2 of 3): the optional WAV file played behind the show.
#pragma once

#include "wizard/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBannerFrame;

class TSoundFrame : public TPageFrame {
  Q_OBJECT
 public:
  TSoundFrame(TPageHost& host, QWidget* parent);
  void ResetPage() override;
  void OpenClick();

  TBannerFrame* BannerFrameC;
  QLabel* Description;
  QLabel* TLabel;
  QLineEdit* WavFile;
  QPushButton* Open;
};
