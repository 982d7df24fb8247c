#include "wizard/Finish.h"

#include <QLabel>
#include <QPushButton>

#include "platform/System.h"
#include "wizard/Banner.h"
#include "wizard/Labels.h"

TFinishFrame::TFinishFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Finish, QStringLiteral("FinishFrame")) {
  BannerF = AddBanner();

  Install = lv::AddButton(this, "Install", QStringLiteral("Install"), {253, 130, 93, 23});
  connect(Install, &QPushButton::clicked, this, &TFinishFrame::InstallClick);

  Test = lv::AddButton(this, "Test", QStringLiteral("Test"), {149, 130, 93, 23});
  connect(Test, &QPushButton::clicked, this, &TFinishFrame::TestClick);

  Descr = lv::AddLabel(
      this, "Descr",
      QStringLiteral("Lumivane has successfully created your screen saver. It is recommended "
                     "that you test it now. Press 'Edit' if you want to change your settings."),
      {43, 68, 401, 27}, true);
  Descr->setWordWrap(true);

  setTabOrder(Install, Test);
  setTabOrder(Test, BannerF);
}

void TFinishFrame::ShowPage() {
  TPageFrame::ShowPage();
  // A show for the other system cannot be this one's screen saver; on Linux, Wine, where
  // installed, can run a Windows show.
  const bool other = Host().Show.Target != lv::kThisSystem;
  Install->setEnabled(!other);
  Test->setEnabled(!other || (Host().Show.Target == lv::ShowTarget::Windows &&
                              lv::platform::CanOpenWindowsPrograms()));
}

void TFinishFrame::NextClick() {
  for (const PageId page : {PageId::Photos, PageId::Sound, PageId::Name}) {
    Host().Page(page)->ResetPage();
  }
  TPageFrame::NextClick();
}

void TFinishFrame::TestClick() {
  lv::platform::ShellExecute(lv::platform::ShellVerb::Open, Host().Show.OutputFile);
}

void TFinishFrame::InstallClick() {
  lv::platform::ShellExecute(lv::platform::ShellVerb::Install, Host().Show.OutputFile);
}
