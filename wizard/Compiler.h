// The progress page, shown while a show file is being built. It runs the builder and shows
// its status texts and progress bar.
#pragma once

#include <QElapsedTimer>
#include <string>

#include "builder/ShowBuilder.h"
#include "builder/ShowTarget.h"
#include "wizard/Page.h"

class QLabel;
class QProgressBar;
class TBannerFrame;

class TCompilerFrame : public TPageFrame, public lv::BuildProgress {
  Q_OBJECT
 public:
  TCompilerFrame(TPageHost& host, QWidget* parent);
  void ShowPage() override;
  // Builds the show the document holds (Preview: into the preview file) and shows the page
  // that follows: the Finish page, or the Photos page after a preview. A failed build shows
  // one error box and returns to the page it started from with every choice intact; a
  // cancelled one closes the wizard. True on success.
  bool Compile(bool Preview);
  // While a build runs: asks it to stop at its next chunk and returns true. Otherwise false.
  bool RequestCancel();

  // BuildProgress.
  void SetStatus(const std::string& Text) override;
  void SetBarMax(std::uint64_t max) override;
  void SetBarPosition(std::uint64_t position) override;
  void Pump() override;
  bool CancelRequested() override;

  TBannerFrame* BannerF;
  QLabel* Descr;
  QLabel* TLabe;
  QLabel* StatusLabel;
  QProgressBar* ProgressBar;

 private:
  void ShowBarPosition();

  lv::ShowBuilder builder_{*this};
  bool building_ = false;
  bool cancelRequested_ = false;
  std::uint64_t barPosition_ = 0;
  QElapsedTimer sincePump_;
};
