/*
 * Builds the about box from fixed pixel positions and keeps the wizard disabled while it is open.
 * The constructor lays out panels, labels and links and connects the clicks; showEvent centres the
 * box over WizardForm and disables that form, and hideEvent enables it again. OKClick only hides
 * the box, so the wizard comes back through hideEvent and not through the button's handler. The
 * global AboutForm points to the box made last, until that box is destroyed.
 */
#include "wizard/About.h"

#include <QFrame>
#include <QHideEvent>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QWindow>

#include "InstallNames.h"
#include "LumivaneVersion.h"
#include "wizard/Labels.h"
#include "wizard/Look.h"
#include "wizard/Pictures.h"
#include "wizard/WMain.h"

TAboutForm* AboutForm = nullptr;

namespace {

// The parent owns the panel and deletes it; box is in the parent's coordinates.
QFrame* AddPanel(QWidget* parent, const char* name, const QRect& box, const QColor& color) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setGeometry(box);
  lv::SetBackground(panel, color);
  return panel;
}

}  // namespace

TAboutForm::~TAboutForm() {
  // A box made later has taken over the pointer, so deleting an older one must not clear it.
  if (AboutForm == this) AboutForm = nullptr;
}

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent) {
  AboutForm = this;
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About Lumivane"));
  // A title bar without buttons: OK is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The heights add up: banner 0 to 70, client panel to 70 + 223 = 293, separator to 295, OK from
  // 306 to 329, with 9 pixels left below. Changing one means moving what lies beneath it.
  setFixedSize(337, 338);
  setFont(lv::WizardFont());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/lvWizard.png")));

  BannerPan = AddPanel(this, "BannerPan", {0, 0, 337, 70}, QColor(16, 39, 154));
  Corvantis = lv::AddLabel(BannerPan, "Corvantis", QStringLiteral("Corvantis"), {16, 8, 44, 14},
                           lv::LabelSize::ToText, lv::HeadingFont(11, false), lv::kLinkColor);
  Lumivane = lv::AddLabel(BannerPan, "Lumivane", QStringLiteral("Lumivane"), {16, 20, 153, 27},
                          lv::LabelSize::ToText, lv::HeadingFont(19, true), lv::kWhite);
  Version = lv::AddLabel(BannerPan, "Version", QString::fromLatin1(lv::version::kVersionCaption),
                         {17, 44, 85, 11}, lv::LabelSize::ToText, lv::WizardFont(9),
                         QColor(160, 150, 131));
  AboutLogo = new QLabel(BannerPan);
  AboutLogo->setObjectName(QStringLiteral("AboutLogo"));
  AboutLogo->setGeometry(214, 0, 123, 70);
  AboutLogo->setAlignment(Qt::AlignCenter);
  AboutLogo->setPixmap(lv::CompiledInPicture(QStringLiteral(":/pictures/AboutLogo.jpg")));

  // "On our [home page] you can find free [support], see available / information about
  // Lumivane or [report bugs.]" and "You can also see [license agreement.]"
  ClientPan = AddPanel(this, "ClientPan", {0, 70, 337, 223}, lv::kWhite);
  HomePage = new TLinkLabel(ClientPan, "HomePage", QStringLiteral("home page"), {54, 8});
  License = new TLinkLabel(ClientPan, "License", QStringLiteral("license agreement."), {101, 177});

  ClienSep = lv::AddSeparator(this, "ClienSep", {0, 293, 337, 2});

  OK = lv::AddButton(this, "OK", QStringLiteral("OK"), {252, 306, 75, 23});

  Support = new TLinkLabel(ClientPan, "Support", QStringLiteral("support"), {197, 8});
  Reportb = new TLinkLabel(ClientPan, "Reportb", QStringLiteral("report bugs."), {185, 21});
  Label1 = lv::AddLabel(ClientPan, "Label1", QStringLiteral("On our"), {17, 8, 33, 13},
                        lv::LabelSize::ToText);
  Label2 = lv::AddLabel(ClientPan, "Label2", QStringLiteral("you can find free"), {111, 8, 82, 13},
                        lv::LabelSize::ToText);
  Label3 = lv::AddLabel(ClientPan, "Label3", QStringLiteral(","), {236, 8, 4, 13},
                        lv::LabelSize::ToText);
  Label5 = lv::AddLabel(ClientPan, "Label5", QStringLiteral("information about Lumivane or"),
                        {17, 21, 165, 13}, lv::LabelSize::ToText);
  Label6 = lv::AddLabel(ClientPan, "Label6", QStringLiteral("You can also see"), {18, 177, 80, 13},
                        lv::LabelSize::ToText);
  Label4 = lv::AddLabel(ClientPan, "Label4", QStringLiteral("see available"), {244, 8, 62, 13},
                        lv::LabelSize::ToText);
  // Each list is in reading order, not the order of creation: Label4 is made last but ends the
  // first line, after the comma in Label3.
  lv::FlowSentence({Label1, HomePage, Label2, Support, Label3, Label4});
  lv::FlowSentence({Label5, Reportb});
  lv::FlowSentence({Label6, License});

  connect(OK, &QPushButton::clicked, this, &TAboutForm::OKClick);
  connect(License, &TLinkLabel::clicked, this, &TAboutForm::LicenseClick);
  connect(HomePage, &TLinkLabel::clicked, this, &TAboutForm::HomePageClick);
  connect(Support, &TLinkLabel::clicked, this, &TAboutForm::SupportClick);
  connect(Reportb, &TLinkLabel::clicked, this, &TAboutForm::ReportbClick);
  OK->setFocus();  // first in the tab order
}

void TAboutForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, as when a minimised box is restored; the
  // wizard is disabled already then. The null check also covers FormShow, which uses WizardForm
  // unchecked.
  if (event->spontaneous() || WizardForm == nullptr) return;
  // Centred over the wizard, and kept above it by the window manager.
  QRect box = frameGeometry();
  // Shifts the rectangle without resizing it: with a frame 337 wide and the wizard's centre at x =
  // 500, the left edge lands at 332.
  box.moveCenter(WizardForm->frameGeometry().center());
  move(box.topLeft());
  if (windowHandle() != nullptr) windowHandle()->setTransientParent(WizardForm->windowHandle());
  FormShow();
}

void TAboutForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide, such as minimising, leaves the wizard disabled because the box is still
  // open.
  if (!event->spontaneous() && WizardForm != nullptr) FormHide();
}

void TAboutForm::FormShow() {
  WizardForm->setEnabled(false);
}

void TAboutForm::FormHide() {
  // Enabled before it is activated, since a disabled window takes no keyboard or mouse input.
  WizardForm->setEnabled(true);
  WizardForm->raise();
  WizardForm->activateWindow();
}

void TAboutForm::OKClick() {
  hide();
}

// Like the other link handlers, this leaves the box open, so the wizard stays disabled until OK.
void TAboutForm::LicenseClick() {
  lv::OpenLinkFile(lv::names::kLicensePage);
}

void TAboutForm::HomePageClick() {
  lv::OpenLinkFile(lv::names::kHomePageLink);
}

void TAboutForm::SupportClick() {
  lv::OpenLinkFile(lv::names::kSupportLink);
}

void TAboutForm::ReportbClick() {
  lv::OpenLinkFile(lv::names::kReportBugLink);
}
