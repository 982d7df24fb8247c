// The Welcome page: the first page at start and after New.
#pragma once

#include "Page.h"

class TWelcomeFrame : public TPageFrame {
  Q_OBJECT
 public:
  explicit TWelcomeFrame(QWidget* parent);
  void ShowPage() override;
  void NextClick();
};
