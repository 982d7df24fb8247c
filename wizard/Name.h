// The Name page (step 3 of 3): where the show file is saved, whether it shrinks photos
// larger than the screen and which desktop it plays on. Next starts the build.
#pragma once

#include "wizard/Page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBannerFrame;

class TNameFrame : public TPageFrame {
  Q_OBJECT
 public:
  TNameFrame(TPageHost& host, QWidget* parent);
  void ShowPage() override;
  // Starts the normal build instead of a page switch.
  void NextClick() override;
  void ResetPage() override;
  void SaveClick();
  // The document takes the path; while this page is visible, Next is enabled exactly for a
  // usable show path.
  void FileNameChange();

  TBannerFrame* BannerF;
  QLabel* Descr;
  QLabel* TLabel;
  QLineEdit* FileName;
  QPushButton* Save;
  // The show's choices, which the document takes as they change.
  QCheckBox* FitToScreen;  // "Shrink photos larger than the screen"
  QLabel* TargetLabel;
  QComboBox* Target;  // "This desktop (Linux)", "Windows"
};
