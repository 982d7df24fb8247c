// The Photos page (step 1 of 3): the slide list with its commands, the time and colour of the
// selected slide, and a preview of its photo fitted into 117 x 117 pixels.
#pragma once

#include <memory>

#include "wizard/Page.h"
#include "wizard/core/SlideList.h"

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class TBannerFrame;
class TListViewRows;
class TMouseFrame;
class TPreviewLoader;
class TSpinEdit;

class TPhotosFrame : public TPageFrame, public lv::SlidePage {
  Q_OBJECT
 public:
  TPhotosFrame(TPageHost& host, QWidget* parent);
  ~TPhotosFrame() override;

  void ShowPage() override;
  void HidePage() override;
  void ResetPage() override;
  void PrepareList();
  void UpdateNavButtons() override;
  void ShowSlide(int position) override;
  void ClearSlideView() override;

  // The editing state: selected slide, selection flag and clipboard, with the operations.
  const lv::SlideEditor& Editor() const { return *editor_; }

  // Event handlers.
  void PhotosListSelectItem(int row, bool selected);
  void TimeEditChange();
  void mAddClick();
  void mRemoveClick();
  void mEditClick();
  void mMoveUpClick();
  void mMoveDownClick();
  void mCopyClick();
  void mPasteClick();
  void ColorButtonMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
  void ColorButtonMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
  void ColorPanelMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
  void ColorPanelMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);

  TBannerFrame* BannerF;
  QLabel* Description;
  QTreeWidget* PhotosList;
  QFrame* PreviewPanel;
  QLabel* PreviewImage;
  TPreviewLoader* PreviewLoader;  // decodes the selected photo for PreviewImage
  QLabel* Label2;
  TSpinEdit* TimeEdit;
  QLabel* Label1;
  TMouseFrame* ColorPanel;
  TMouseFrame* ColorButton;
  QMenu* ListMenu;
  QAction* mAdd;
  QAction* mRemove;
  QAction* mEdit;
  QAction* N1;
  QAction* mMoveUp;
  QAction* mMoveDown;
  QAction* N2;
  QAction* mCopy;
  QAction* mPaste;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The slide list's page hooks that are not handlers of their own.
  void SetSelectionCommands(bool selected, int row) override;
  void SetPasteEnabled(bool enabled) override;
  void SetTimeEditorValue(int value) override;

  void FillColorButton(const QColor& color);
  void ShowError(const std::optional<std::string>& message);

  std::unique_ptr<TListViewRows> rows_;
  std::unique_ptr<lv::SlideEditor> editor_;
};
