#include "Compiler.h"

#include <QCoreApplication>
#include <QPushButton>

#include "Banner.h"
#include "Dialogs.h"
#include "Name.h"
#include "Photos.h"
#include "WMain.h"

TCompilerFrame::TCompilerFrame(QWidget* parent)
    : TPageFrame(parent, QStringLiteral("CompilerFrame")) {
  BannerF = AddBanner();
}

void TCompilerFrame::ShowPage() {
  show();
  BannerF->SetTexts(QStringLiteral("Creating your Screen Saver"),
                    QStringLiteral("Lumivane is creating your screen saver."));
  WizardForm->BackButton->setEnabled(false);
  WizardForm->NextButton->setEnabled(false);
  QCoreApplication::processEvents();
}

bool TCompilerFrame::Compile(bool Preview) {
  // The builder is not wired in yet: say so and go back where the build started.
  lv::dialogs::ShowError(this, QStringLiteral("Building screen savers is not available yet."));
  if (Preview) {
    WizardForm->PhotosFrame->ShowPage();
  } else {
    WizardForm->NameFrame->ShowPage();
  }
  return false;
}
