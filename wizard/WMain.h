// The wizard's main window: the page host, the shared Back, Next, Cancel and Preview buttons,
// the six page frames that live as long as the window, and the show document they edit.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "wizard/Page.h"

class QFrame;
class TWelcomeFrame;
class TPhotosFrame;
class TSoundFrame;
class TNameFrame;
class TCompilerFrame;
class TFinishFrame;

class TWizardForm : public QWidget, public TPageHost {
  Q_OBJECT
 public:
  explicit TWizardForm(QWidget* parent = nullptr);
  ~TWizardForm() override;

  void FormCreate();
  void CancelButtonClick() override;
  void PreviewButtonClick();
  // The per-user preview show file.
  std::string PreviewFileName() const override;

  // TPageHost.
  TPageFrame* Page(PageId id) override;
  void ApplyPageRow(TPageFrame& page) override;
  bool Compile(bool Preview) override;

  QFrame* FrameContainer;
  QFrame* ClientSep;
  TWelcomeFrame* WelcomeFrame;
  TPhotosFrame* PhotosFrame;
  TSoundFrame* SoundFrame;
  TNameFrame* NameFrame;
  TCompilerFrame* CompilerFrame;
  TFinishFrame* FinishFrame;

 private:
  // The pages, each at its PageIndex.
  std::array<TPageFrame*, kPageCount> pages_{};
  // Back and Next have no handlers of their own: each page's ShowPage binds them.
  std::function<void()> backAction_;
  std::function<void()> nextAction_;
};

// The one main window; set before FormCreate runs, since FormCreate already calls the pages.
extern TWizardForm* WizardForm;
