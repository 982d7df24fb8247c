/*
 * Builds the wizard's window and lets its pages steer the shared buttons. The constructor creates
 * the buttons before the pages, files each page under its PageIndex and ends with FormCreate,
 * which shows the Welcome page. A page's row then goes through ApplyPageRow, which sets captions,
 * button states and what Back and Next do; a click runs the action bound last. Preview builds
 * through the compiler page and opens the result, while Cancel first offers the click to a running
 * build and closes the window only if none takes it.
 */
#include "wizard/WMain.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>

#include "platform/Files.h"
#include "platform/System.h"
#include "wizard/Banner.h"
#include "wizard/Compiler.h"
#include "wizard/Finish.h"
#include "wizard/Labels.h"
#include "wizard/Look.h"
#include "wizard/Name.h"
#include "wizard/PageTable.h"
#include "wizard/Photos.h"
#include "wizard/Sound.h"
#include "wizard/Welcome.h"

TWizardForm* WizardForm = nullptr;

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left) {
  return lv::AddButton(parent, name, caption, {left, 326, 75, 23});
}

}  // namespace

TWizardForm::TWizardForm(QWidget* parent) : QWidget(parent) {
  WizardForm = this;
  setObjectName(QStringLiteral("WizardForm"));
  setWindowTitle(QStringLiteral("Lumivane Wizard"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowContextHelpButtonHint);
  setFixedSize(495, 359);
  lv::UseWizardFont();
  setFont(lv::WizardFont());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/lvWizard.png")));

  FrameContainer = new QFrame(this);
  FrameContainer->setObjectName(QStringLiteral("FrameContainer"));
  FrameContainer->setGeometry(0, 0, 495, 311);

  ClientSep = lv::AddSeparator(this, "ClientSep", {0, 311, 495, 2});

  PreviewButton = MakeButton(this, "PreviewButton", QStringLiteral("Preview"), 159);
  PreviewButton->hide();
  BackButton = MakeButton(this, "BackButton", QStringLiteral("< Back"), 247);
  NextButton = MakeButton(this, "NextButton", QStringLiteral("Next >"), 322);
  CancelButton = MakeButton(this, "CancelButton", QStringLiteral("Cancel"), 410);

  // Stacking order from bottom to top: Name, Finish, Photos, Sound, progress, Welcome.
  NameFrame = new TNameFrame(*this, FrameContainer);
  FinishFrame = new TFinishFrame(*this, FrameContainer);
  PhotosFrame = new TPhotosFrame(*this, FrameContainer);
  SoundFrame = new TSoundFrame(*this, FrameContainer);
  CompilerFrame = new TCompilerFrame(*this, FrameContainer);
  WelcomeFrame = new TWelcomeFrame(*this, FrameContainer);
  for (TPageFrame* page : std::initializer_list<TPageFrame*>{
           WelcomeFrame, PhotosFrame, SoundFrame, NameFrame, CompilerFrame, FinishFrame}) {
    // The page's own id picks the slot, so the order of the list above does not matter. at()
    // throws if an index lies outside the array.
    pages_.at(PageIndex(page->Id())) = page;
  }

  setTabOrder(CancelButton, NextButton);
  setTabOrder(NextButton, BackButton);
  setTabOrder(BackButton, FrameContainer);
  setTabOrder(FrameContainer, PreviewButton);

  // A binding may replace itself while it runs (a page switch rebinds both buttons), so
  // each click runs a copy.
  connect(BackButton, &QPushButton::clicked, this, [this] {
    if (auto action = backAction_) action();
  });
  connect(NextButton, &QPushButton::clicked, this, [this] {
    if (auto action = nextAction_) action();
  });
  connect(CancelButton, &QPushButton::clicked, this, &TWizardForm::CancelButtonClick);
  connect(PreviewButton, &QPushButton::clicked, this, &TWizardForm::PreviewButtonClick);

  // There may be no primary screen, and the window then stays where the system puts it. Otherwise
  // its middle goes to the middle of the area left free by panels.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  // Must come last: showing the first page calls back into this window, which needs the buttons
  // and the filled pages_ by then.
  FormCreate();
}

TWizardForm::~TWizardForm() {
  // Clears the global only while it still points here, so a form created later keeps its own
  // entry.
  if (WizardForm == this) WizardForm = nullptr;
}

TPageFrame* TWizardForm::Page(PageId id) {
  return pages_.at(PageIndex(id));
}

void TWizardForm::ApplyPageRow(TPageFrame& page) {
  // A field the row leaves unset changes nothing, so the button keeps what an earlier page gave
  // it. A row without Captions, for example, leaves all three captions standing.
  const lv::PageRow& row = lv::PageRowOf(page.Id());
  if (row.Step != nullptr) {
    page.Banner()->SetTexts(QString::fromLatin1(row.Step), QString::fromLatin1(row.Description));
  }
  // Holding the page by reference is sound because the pages live as long as the window that owns
  // this action.
  if (row.Back) backAction_ = [&page] { page.BackClick(); };
  if (row.Next) nextAction_ = [&page] { page.NextClick(); };
  if (row.BackEnabled) BackButton->setEnabled(*row.BackEnabled);
  if (row.NextEnabled) NextButton->setEnabled(*row.NextEnabled);
  if (row.PreviewVisible) PreviewButton->setVisible(*row.PreviewVisible);
  if (row.Captions) {
    BackButton->setText(QString::fromLatin1(row.Captions->Back));
    NextButton->setText(QString::fromLatin1(row.Captions->Next));
    CancelButton->setText(QString::fromLatin1(row.Captions->Cancel));
  }
}

bool TWizardForm::Compile(bool Preview) {
  return CompilerFrame->Compile(Preview);
}

void TWizardForm::FormCreate() {
  PhotosFrame->ResetPage();
  WelcomeFrame->ShowPage();
}

void TWizardForm::CancelButtonClick() {
  // During a build Cancel only asks it to stop; the build comes back here once it has.
  if (CompilerFrame->RequestCancel()) return;
  // A missing or busy preview file changes nothing: the window closes all the same.
  lv::platform::RemoveFile(PreviewFileName());
  close();
}

void TWizardForm::PreviewButtonClick() {
  // The file is opened only after a successful build, so a failed or stopped one does not start an
  // older preview.
  if (Compile(true)) {
    lv::platform::ShellExecute(lv::platform::ShellVerb::Open, PreviewFileName());
  }
}

std::string TWizardForm::PreviewFileName() const {
  return lv::platform::PreviewFilePath();
}
