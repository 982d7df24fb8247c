#include "wizard/Welcome.h"

#include <QPixmap>
#include <QPushButton>

#include "InstallNames.h"
#include "LumivaneVersion.h"
#include "wizard/About.h"
#include "wizard/Labels.h"
#include "wizard/Look.h"
#include "wizard/Pictures.h"

TWelcomeFrame::TWelcomeFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Welcome, QStringLiteral("WelcomeFrame")) {
  lv::SetBackground(this, lv::kWhite);

  Lumivane = lv::AddLabel(this, "Lumivane", QStringLiteral("Lumivane Wizard"), {177, 8, 236, 27},
                          lv::LabelSize::Fixed, lv::HeadingFont(19, true), QColor(0, 0, 170));
  Version = lv::AddLabel(this, "Version", QString::fromLatin1(lv::version::kVersionCaption),
                         {177, 32, 85, 11}, lv::LabelSize::Fixed, lv::WizardFont(9),
                         QColor(192, 192, 192));
  NextLabel = lv::AddLabel(this, "NextLabel", QStringLiteral("Click 'Next' to continue."),
                           {177, 284, 112, 13}, lv::LabelSize::Fixed);

  WelcomeImage = new QLabel(this);
  WelcomeImage->setObjectName(QStringLiteral("WelcomeImage"));
  WelcomeImage->setGeometry(0, 0, 163, 311);
  WelcomeImage->setAlignment(Qt::AlignCenter);
  WelcomeImage->setPixmap(lv::CompiledInPicture(QStringLiteral(":/pictures/Welcome.jpg")));

  // "This wizard will guide ... creating a" / [Lumivane] / "screen saver for Windows." read
  // as one sentence over two lines, the product name being the link to the about box. The
  // first line sizes itself: in Wine's Tahoma it runs 288 pixels, past its designed 282; at
  // 144 dpi there it would pass the page's edge, and its last word opens the second line
  // instead (Label1Tail, shown only then).
  About = new TLinkLabel(this, "About", QStringLiteral("Lumivane"), {177, 68});
  connect(About, &TLinkLabel::clicked, this, &TWelcomeFrame::AboutClick);
  Label1 = lv::AddLabel(this, "Label1",
                        QStringLiteral("This wizard will guide through the the process of "
                                       "creating a"),
                        {177, 55, 282, 13}, lv::LabelSize::ToText);
  Label1Tail = lv::AddLabel(this, "Label1Tail", QString(), {177, 68, 0, 13}, lv::LabelSize::Fixed);
  Label2 = lv::AddLabel(this, "Label2", QStringLiteral("screen saver for Windows."),
                        {245, 68, 129, 13}, lv::LabelSize::Fixed);
  if (lv::BreakLineInto(Label1, Label1Tail)) {
    lv::FlowSentence({Label1Tail, About, Label2});
  } else {
    Label1Tail->hide();
    lv::FlowSentence({About, Label2});
  }

  Tellf = new TLinkLabel(this, "Tellf", QStringLiteral("Tell a friend"), {415, 284},
                         QColor(255, 134, 12), true);
  connect(Tellf, &TLinkLabel::clicked, this, &TWelcomeFrame::TellfClick);
}

void TWelcomeFrame::AboutClick() {
  AboutForm->show();
}

void TWelcomeFrame::TellfClick() {
  lv::OpenLinkFile(lv::names::kTellFriendLink);
}
