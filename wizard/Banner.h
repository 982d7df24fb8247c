// The white banner that heads every page but the Welcome page: step text, description and
// the product logo at the right.
#pragma once

#include <QFrame>

class QLabel;

class TBannerFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TBannerFrame(QWidget* parent);
  void SetTexts(const QString& step, const QString& description);

  QLabel* BannerLogo;
  QLabel* StepLabel;
  QLabel* DescrLabel;
};
