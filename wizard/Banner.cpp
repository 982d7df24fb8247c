/*
 * Lays out the banner once in the constructor, with the logo flush right (416 + 79 = 495, the
 * banner's width) and two empty labels at fixed places. SetTexts then fills both labels and can be
 * called again for new texts.
 */
#include "wizard/Banner.h"

#include <QLabel>
#include <QPixmap>

#include "wizard/Labels.h"
#include "wizard/Look.h"
#include "wizard/Pictures.h"

TBannerFrame::TBannerFrame(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("BannerF"));
  setGeometry(0, 0, 495, 57);
  lv::SetBackground(this, lv::kWhite);
  setFont(lv::WizardFont());

  BannerLogo = new QLabel(this);
  BannerLogo->setObjectName(QStringLiteral("BannerLogo"));
  BannerLogo->setGeometry(416, 0, 79, 57);
  BannerLogo->setAlignment(Qt::AlignCenter);
  BannerLogo->setPixmap(lv::CompiledInPicture(QStringLiteral(":/pictures/Banner.jpg")));

  StepLabel = new QLabel(this);
  StepLabel->setObjectName(QStringLiteral("StepLabel"));
  StepLabel->setFont(lv::WizardFont(11, true));
  StepLabel->setTextFormat(Qt::PlainText);  // an ampersand is shown as it stands
  StepLabel->move(23, 12);

  DescrLabel = new QLabel(this);
  DescrLabel->setObjectName(QStringLiteral("DescrLabel"));
  DescrLabel->setTextFormat(Qt::PlainText);
  DescrLabel->move(44, 26);
}

void TBannerFrame::SetTexts(const QString& step, const QString& description) {
  StepLabel->setText(step);
  // Setting the text does not resize a label placed by hand, so each is fitted after its text is
  // set; otherwise a longer text would be cut off.
  lv::SizeToText(StepLabel);
  DescrLabel->setText(description);
  lv::SizeToText(DescrLabel);
}
