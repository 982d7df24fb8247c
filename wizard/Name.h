// The Name page (step 3 of 3): where the show file is saved, whether it shrinks photos
// larger than the screen, fades from photo to photo and shows them in random order, and which
// desktop it plays on. Next starts the build.
#pragma once

#include <utility>
#include <vector>

#include "builder/ShowOptions.h"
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
  QCheckBox* Fade;         // "Fade from each photo to the next"
  QCheckBox* Shuffle;      // "Show the photos in random order"
  QLabel* TargetLabel;
  QComboBox* Target;  // "This desktop (Linux)", "Windows"

 private:
  using Option = bool lv::ShowOptions::*;
  // A check box for one of the show's options, at top under the file name box and as wide,
  // checked as a new show has the option; the document takes the option as the box changes.
  QCheckBox* AddOption(const char* name, const QString& text, int top, Option option);

  std::vector<std::pair<QCheckBox*, Option>> options_;  // each box and the option it sets
};
