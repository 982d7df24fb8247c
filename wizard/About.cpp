#include "About.h"

#include "Look.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent) {
  AboutForm = this;
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About Lumivane"));
  setFixedSize(337, 338);
  setFont(lv::WizardFont());
}
