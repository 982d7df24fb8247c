#include "wizard/Finish.h"

#include <QLabel>
#include <QPushButton>

#include "platform/System.h"
#include "wizard/Banner.h"
#include "wizard/Dialogs.h"
#include "wizard/Labels.h"
#include "wizard/LocalPath.h"

namespace {

const QRect kDescrBox(43, 68, 401, 27);

// What the page says about the show just built: for this system, to test it; for the other
// one, what to do with it there.
QString DescrText(lv::ShowTarget target) {
  if (target == lv::kThisSystem) {
    return QStringLiteral(
        "Lumivane has successfully created your screen saver. It is recommended "
        "that you test it now. Press 'Edit' if you want to change your "
        "settings.");
  }
  if (target == lv::ShowTarget::Windows) {
    return QStringLiteral(
        "Lumivane has successfully created your screen saver for Windows. Copy "
        "it to a Windows PC, then right-click it there and choose Install. "
        "Press 'Edit' if you want to change your settings.");
  }
  return QStringLiteral(
      "Lumivane has successfully created your screen saver for Linux. Copy it "
      "to a Linux desktop with Lumivane installed, then right-click it there and "
      "open it with Lumivane Screen Saver Settings. Press 'Edit' if you want to "
      "change your settings.");
}

}  // namespace

TFinishFrame::TFinishFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Finish, QStringLiteral("FinishFrame")) {
  BannerF = AddBanner();

  Install = lv::AddButton(this, "Install", QStringLiteral("Install"), {253, 130, 93, 23});
  connect(Install, &QPushButton::clicked, this, &TFinishFrame::InstallClick);

  Test = lv::AddButton(this, "Test", QStringLiteral("Test"), {149, 130, 93, 23});
  connect(Test, &QPushButton::clicked, this, &TFinishFrame::TestClick);

  Descr =
      lv::AddLabel(this, "Descr", DescrText(lv::kThisSystem), kDescrBox, lv::LabelSize::Wrapped);

  setTabOrder(Install, Test);
  setTabOrder(Test, BannerF);
}

void TFinishFrame::ShowPage() {
  TPageFrame::ShowPage();
  // The text first takes the designed box again, then grows as its own words need.
  Descr->setText(DescrText(Host().Show.Target));
  Descr->setGeometry(kDescrBox);
  lv::FitText(Descr);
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
  const std::string& show = Host().Show.OutputFile;
  if (!lv::platform::ShellExecute(lv::platform::ShellVerb::Install, show)) {
    lv::dialogs::ShowError(this, QStringLiteral("The screen saver settings could not be opened "
                                                "for %1.")
                                     .arg(lv::ShownPath(show)));
  }
}
