// The Name page (step 3 of 3): where the show file is saved. Next starts the build.
#pragma once

#include "Page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBannerFrame;

class TNameFrame : public TPageFrame {
  Q_OBJECT
 public:
  explicit TNameFrame(QWidget* parent);
  void ShowPage() override;
  void BackClick();
  void NextClick();
  void ResetPage();
  void SaveClick();
  // Enables Next exactly for a usable show path, while this page is visible.
  void FileNameChange();

  TBannerFrame* BannerF;
  QLabel* Descr;
  QLabel* TLabel;
  QLineEdit* FileName;
  QPushButton* Save;
};
