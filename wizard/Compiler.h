// The progress page, shown while a show file is being built.
#pragma once

#include "Page.h"

class TBannerFrame;

class TCompilerFrame : public TPageFrame {
  Q_OBJECT
 public:
  explicit TCompilerFrame(QWidget* parent);
  void ShowPage() override;
  // Builds the show (Preview: the preview file) and shows the page that follows; true on
  // success.
  bool Compile(bool Preview);

  TBannerFrame* BannerF;
};
