// The wizard's main window: the page host, the shared Back, Next, Cancel and Preview buttons
// and the six page frames that live as long as the window.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QFrame;
class QPushButton;
class TWelcomeFrame;
class TPhotosFrame;
class TSoundFrame;
class TNameFrame;
class TCompilerFrame;
class TFinishFrame;

class TWizardForm : public QWidget {
  Q_OBJECT
 public:
  explicit TWizardForm(QWidget* parent = nullptr);
  ~TWizardForm() override;

  // Back and Next have no handlers of their own: each page's ShowPage binds them.
  void BindBack(std::function<void()> action) { backAction_ = std::move(action); }
  void BindNext(std::function<void()> action) { nextAction_ = std::move(action); }
  // The captions of Back, Next and Cancel: the usual ones unless a page names others.
  void SetCaptions(const QString& back = QStringLiteral("< Back"),
                   const QString& next = QStringLiteral("Next >"),
                   const QString& cancel = QStringLiteral("Cancel"));

  void FormCreate();
  void CancelButtonClick();
  void PreviewButtonClick();
  // The per-user preview show file.
  std::string PreviewFileName() const;

  QFrame* FrameContainer;
  QFrame* ClientSep;
  QPushButton* NextButton;
  QPushButton* BackButton;
  QPushButton* CancelButton;
  TWelcomeFrame* WelcomeFrame;
  TPhotosFrame* PhotosFrame;
  TSoundFrame* SoundFrame;
  TNameFrame* NameFrame;
  TCompilerFrame* CompilerFrame;
  TFinishFrame* FinishFrame;
  QPushButton* PreviewButton;

 private:
  std::function<void()> backAction_;
  std::function<void()> nextAction_;
};

// The one main window; set before FormCreate runs, since FormCreate already calls the pages.
extern TWizardForm* WizardForm;
