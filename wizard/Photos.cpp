/*
 * Connects the slide widgets to a SlideEditor, which holds the selection and clipboard and does
 * the list operations. Commands and edits go from the widgets to the editor, and the SlidePage
 * overrides are its way back to the widgets. A selected row goes from the list through
 * PhotosListSelectItem to the editor; ShowSlide is the hook that fills in time and colour and
 * starts a decode, whose result arrives later by signal. Leaving the page pauses an unfinished
 * decode and returning resumes it.
 */
#include "wizard/Photos.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

#include "wizard/Banner.h"
#include "wizard/Dialogs.h"
#include "wizard/Labels.h"
#include "wizard/ListRows.h"
#include "wizard/LocalPath.h"
#include "wizard/Look.h"
#include "wizard/MouseFrame.h"
#include "wizard/PreviewLoader.h"
#include "wizard/SpinEdit.h"

namespace {

const QString kJpegFilter = QStringLiteral("Jpg images (*.jpg *.jpeg)");

// A ColorRef keeps red in its lowest byte, then green, then blue: 0xFF8040 gives red 0x40, green
// 0x80 and blue 0xFF.
QColor ToQColor(lv::ColorRef color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The inverse of ToQColor: red 64, green 128 and blue 255 give 0x40 | 0x8000 | 0xFF0000 =
// 0xFF8040. Alpha is dropped and the top byte stays zero.
lv::ColorRef ToColorRef(const QColor& color) {
  return static_cast<lv::ColorRef>(color.red()) | static_cast<lv::ColorRef>(color.green()) << 8 |
         static_cast<lv::ColorRef>(color.blue()) << 16;
}

}  // namespace

TPhotosFrame::TPhotosFrame(TPageHost& host, QWidget* parent)
    : TPageFrame(host, parent, PageId::Photos, QStringLiteral("PhotosFrame")) {
  BannerF = AddBanner();

  Description = lv::AddLabel(
      this, "Description",
      QStringLiteral("Right click on the List Box to get popup menu. Same image can be added "
                     "unlimited number of times. The size of the final file will be increased "
                     "only the first time."),
      {43, 63, 406, 30}, lv::LabelSize::Wrapped);

  PhotosList = new QTreeWidget(this);
  PhotosList->setObjectName(QStringLiteral("PhotosList"));
  PhotosList->setGeometry(43, 112, 264, 186);
  PhotosList->setRootIsDecorated(false);
  PhotosList->setItemsExpandable(false);
  PhotosList->setUniformRowHeights(true);
  PhotosList->setAllColumnsShowFocus(true);
  PhotosList->setSelectionMode(QAbstractItemView::SingleSelection);
  PhotosList->setSelectionBehavior(QAbstractItemView::SelectRows);
  PhotosList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PhotosList->setContextMenuPolicy(Qt::CustomContextMenu);
  PhotosList->installEventFilter(this);

  PreviewPanel = new QFrame(this);
  PreviewPanel->setObjectName(QStringLiteral("PreviewPanel"));
  PreviewPanel->setGeometry(331, 112, 121, 121);
  PreviewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PreviewPanel->setLineWidth(2);
  lv::SetBackground(PreviewPanel, lv::kWhite);

  PreviewImage = new QLabel(PreviewPanel);
  PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
  // Taken after the frame style and line width are set, since both shrink the contents: 121 less 2
  // pixels on each side is 117. The loader below gets this size as the box to fit photos into.
  PreviewImage->setGeometry(PreviewPanel->contentsRect());  // 117 x 117
  PreviewImage->setAlignment(Qt::AlignCenter);

  // The selected photo is decoded away from the GUI thread; the page answers input meanwhile.
  PreviewLoader = new TPreviewLoader(PreviewImage->size(), this);
  // The loader queues its reports to this thread and drops those of a job that is no longer
  // current, so these handlers need not check which slide a report belongs to.
  connect(PreviewLoader, &TPreviewLoader::Opened, PreviewImage, &QLabel::clear);
  connect(PreviewLoader, &TPreviewLoader::Decoded, this,
          [this](const QImage& picture) { PreviewImage->setPixmap(QPixmap::fromImage(picture)); });
  // A photo whose header fails leaves the previous photo in the preview; one whose decode
  // fails leaves it empty.
  connect(PreviewLoader, &TPreviewLoader::Failed, this, &TPhotosFrame::ShowError);

  Label2 = lv::AddLabel(this, "Label2", QStringLiteral("Time :"), {332, 252, 0, 0},
                        lv::LabelSize::ToText);

  TimeEdit = new TSpinEdit(this);
  TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
  TimeEdit->setGeometry(389, 247, 63, 22);
  TimeEdit->setRange(lv::kMinTime, lv::kMaxTime);
  TimeEdit->setSingleStep(10);
  TimeEdit->SetMaxLength(5);
  TimeEdit->setValue(lv::kDefaultTime);
  connect(TimeEdit, &TSpinEdit::Change, this, &TPhotosFrame::TimeEditChange);

  Label1 = lv::AddLabel(this, "Label1", QStringLiteral("B. Color :"), {332, 280, 0, 0},
                        lv::LabelSize::ToText);

  ColorPanel = new TMouseFrame(this);
  ColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  ColorPanel->setGeometry(389, 276, 63, 22);
  ColorPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ColorPanel->setLineWidth(1);
  connect(ColorPanel, &TMouseFrame::MouseDown, this, &TPhotosFrame::ColorPanelMouseDown);
  connect(ColorPanel, &TMouseFrame::MouseUp, this, &TPhotosFrame::ColorPanelMouseUp);

  ColorButton = new TMouseFrame(ColorPanel);
  ColorButton->setObjectName(QStringLiteral("ColorButton"));
  // Leaves a rim of the panel visible around the shape: 3 pixels at the left and top, and 4 at the
  // right (63 - 3 - 56) and bottom (22 - 3 - 15). Presses on the rim go to the ColorPanel
  // handlers.
  ColorButton->setGeometry(3, 3, 56, 15);
  ColorButton->setFrameStyle(QFrame::Box | QFrame::Plain);
  ColorButton->setLineWidth(1);
  ColorButton->setAutoFillBackground(true);
  // A plain box frame is drawn in the WindowText colour, so this keeps the outline black whatever
  // the desktop's palette.
  QPalette pen = ColorButton->palette();
  pen.setColor(QPalette::WindowText, Qt::black);
  ColorButton->setPalette(pen);
  connect(ColorButton, &TMouseFrame::MouseDown, this, &TPhotosFrame::ColorButtonMouseDown);
  connect(ColorButton, &TMouseFrame::MouseUp, this, &TPhotosFrame::ColorButtonMouseUp);

  ListMenu = new QMenu(this);
  ListMenu->setObjectName(QStringLiteral("ListMenu"));
  // Each item's shortcut works while the list has the keyboard focus, and not while the
  // item is disabled.
  const auto item = [this](const char* name, const QString& caption, const QKeySequence& key,
                           void (TPhotosFrame::*handler)()) {
    QAction* action = ListMenu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, handler);
    // A Qt::WidgetShortcut key works only in a focused widget that holds the action. The closed
    // menu has no focus, so the action is added to the list as well.
    PhotosList->addAction(action);
    return action;
  };
  const auto separator = [this](const char* name) {
    QAction* action = ListMenu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  mAdd = item("mAdd", QStringLiteral("Add..."), QKeySequence(Qt::Key_Insert),
              &TPhotosFrame::mAddClick);
  mRemove = item("mRemove", QStringLiteral("Remove     "), QKeySequence(Qt::Key_Delete),
                 &TPhotosFrame::mRemoveClick);
  mEdit = item("mEdit", QStringLiteral("Edit..."), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
               &TPhotosFrame::mEditClick);
  N1 = separator("N1");
  mMoveUp = item("mMoveUp", QStringLiteral("Move Up"), QKeySequence(Qt::CTRL | Qt::Key_A),
                 &TPhotosFrame::mMoveUpClick);
  mMoveDown = item("mMoveDown", QStringLiteral("Move Down"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                   &TPhotosFrame::mMoveDownClick);
  N2 = separator("N2");
  mCopy = item("mCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
               &TPhotosFrame::mCopyClick);
  mPaste = item("mPaste", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
                &TPhotosFrame::mPasteClick);
  ListMenu->setDefaultAction(mAdd);
  QFont bold = mAdd->font();
  bold.setBold(true);
  mAdd->setFont(bold);
  // The requested point is in the coordinates of the list's viewport, not of the list with its
  // header, so it is mapped from the viewport.
  connect(PhotosList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ListMenu->popup(PhotosList->viewport()->mapToGlobal(at)); });

  setTabOrder(ColorPanel, TimeEdit);
  setTabOrder(TimeEdit, PhotosList);
  setTabOrder(PhotosList, PreviewPanel);

  // Made before the editor, which is given *rows_, and declared before it, so that it is also
  // destroyed after it. The callback dereferences editor_, so no row may be selected until the
  // next statement has run.
  rows_ = std::make_unique<TListViewRows>(
      PhotosList, [this](int row, bool selected) { PhotosListSelectItem(row, selected); });
  editor_ = std::make_unique<lv::SlideEditor>(Host().Show.Slides, *rows_, *this);
}

// Defined here, where TListViewRows is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
TPhotosFrame::~TPhotosFrame() = default;

void TPhotosFrame::ShowPage() {
  // The base call applies the table row, which leaves Next unset for this page; PrepareList then
  // decides it. Resume comes last, so a request that PrepareList has cancelled is not started
  // again. It also does nothing for a photo that was already decoded.
  TPageFrame::ShowPage();
  PrepareList();
  PreviewLoader->Resume();
}

void TPhotosFrame::HidePage() {
  // Pause stops the decode but keeps the request, so Resume can start it afresh; Cancel would
  // forget the photo.
  PreviewLoader->Pause();
  hide();
  // The button is shared and no other page's row sets its visibility, so it would stay on show
  // after this page.
  Host().PreviewButton->hide();
}

void TPhotosFrame::ResetPage() {
  editor_->ResetSlides();
}

void TPhotosFrame::PrepareList() {
  // The columns return to their widths on every entry.
  PhotosList->setHeaderLabels(
      {QStringLiteral("Image Name"), QStringLiteral("Time"), QStringLiteral("B. Color")});
  // The three columns take 117 + 64 + 64 = 245 of the list's 264 pixels.
  PhotosList->setColumnWidth(lv::kNameColumn, 117);
  PhotosList->setColumnWidth(lv::kTimeColumn, 64);
  PhotosList->setColumnWidth(lv::kColorColumn, 64);
  // With a slide still selected, its commands, time, colour and preview are left as they stand.
  // Without one, the commands and the slide view are put into their empty state here.
  if (!editor_->HasSelection()) {
    SetSelectionCommands(false, -1);
    mPaste->setEnabled(editor_->ClipboardFull());
    ClearSlideView();
  }
  UpdateNavButtons();
}

void TPhotosFrame::UpdateNavButtons() {
  const bool any = !Host().Show.Slides.empty();
  Host().NextButton->setEnabled(any);
  Host().PreviewButton->setEnabled(any);
}

void TPhotosFrame::PhotosListSelectItem(int row, bool selected) {
  editor_->SelectionReported(row, selected);
}

// The row matters only when selected is true, so callers without a selection may pass -1. With
// three rows, row 0 cannot move up and row 2 cannot move down; a single row can do neither. The
// row count is read at the time of the call, so the list must already hold its new rows.
void TPhotosFrame::SetSelectionCommands(bool selected, int row) {
  mRemove->setEnabled(selected);
  mEdit->setEnabled(selected);
  mMoveUp->setEnabled(selected && row != 0);
  mMoveDown->setEnabled(selected && row != rows_->RowCount() - 1);
  mCopy->setEnabled(selected);
}

void TPhotosFrame::SetPasteEnabled(bool enabled) {
  mPaste->setEnabled(enabled);
}

void TPhotosFrame::SetTimeEditorValue(int value) {
  TimeEdit->setValue(value);  // the page's own change: not reported to TimeEditChange
}

void TPhotosFrame::TimeEditChange() {
  editor_->SetSelectedTime(TimeEdit->TextValue());
}

void TPhotosFrame::mAddClick() {
  const QStringList chosen = lv::dialogs::RunFileDialog(
      this, {lv::dialogs::FileDialogSpec::Kind::OpenMany,
             QStringLiteral("Lumivane - Open jpg image(s)"), kJpegFilter});
  // An empty list means the dialog was cancelled; the slides stay as they are.
  if (chosen.isEmpty()) return;
  std::vector<std::string> paths;
  paths.reserve(chosen.size());
  for (const QString& path : chosen) paths.push_back(lv::LocalPath(path));
  ShowError(editor_->AddSlides(paths));
}

void TPhotosFrame::mRemoveClick() {
  editor_->RemoveSelected();
}

void TPhotosFrame::mEditClick() {
  const QStringList chosen =
      lv::dialogs::RunFileDialog(this, {lv::dialogs::FileDialogSpec::Kind::Open,
                                        QStringLiteral("Lumivane - Replace with"), kJpegFilter});
  if (!chosen.isEmpty()) editor_->ReplaceSelectedFile(lv::LocalPath(chosen.front()));
}

void TPhotosFrame::mMoveUpClick() {
  editor_->MoveSelected(-1);
}

void TPhotosFrame::mMoveDownClick() {
  editor_->MoveSelected(+1);
}

void TPhotosFrame::mCopyClick() {
  editor_->CopySelected();
}

void TPhotosFrame::mPasteClick() {
  ShowError(editor_->PasteSlide());
}

void TPhotosFrame::ColorButtonMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
  ColorPanel->setFrameShadow(QFrame::Sunken);
}

void TPhotosFrame::ColorButtonMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {
  // Raised before the dialog opens, since the call returns only with the user's choice and the
  // panel would look pressed until then.
  ColorPanel->setFrameShadow(QFrame::Raised);
  // The dialog starts from the colour in the shape's own palette, which FillColorButton keeps in
  // step with the selected slide.
  const auto chosen =
      lv::dialogs::RunColorDialog(this, ColorButton->palette().color(QPalette::Window));
  // Cancelling changes neither the shape nor the slide.
  if (!chosen) return;
  FillColorButton(*chosen);
  editor_->SetSelectedColor(ToColorRef(*chosen));
}

// A press on the panel's rim acts as a press on the shape.
void TPhotosFrame::ColorPanelMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                       QPoint pos) {
  ColorButtonMouseDown(button, shift, pos);
}

// Passes the release on too, so a click on the rim opens the same colour dialog and raises the
// panel again.
void TPhotosFrame::ColorPanelMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                     QPoint pos) {
  ColorButtonMouseUp(button, shift, pos);
}

void TPhotosFrame::FillColorButton(const QColor& color) {
  lv::SetBackground(ColorButton, color);
}

// An empty optional stands for success and shows nothing, so results of the editor and reports of
// the loader can be passed in directly.
void TPhotosFrame::ShowError(const std::optional<std::string>& message) {
  if (message) lv::dialogs::ShowError(this, lv::ShownPath(*message));
}

// The position must be a valid index into the document's slides. Controls are enabled here because
// ClearSlideView disables them when nothing is selected.
void TPhotosFrame::ShowSlide(int position) {
  const lv::TPOrderRec& slide = Host().Show.Slides[position];
  TimeEdit->setEnabled(true);
  TimeEdit->setValue(slide.Time);  // unreported: nothing is stored back
  ColorPanel->setEnabled(true);
  ColorButton->setEnabled(true);
  FillColorButton(ToQColor(slide.Color));
  // Replaces any decode still under way and returns at once. The preview keeps the previous photo
  // until the loader reports that the new one's header was read.
  PreviewLoader->Load(slide.ImageFile);
}

void TPhotosFrame::ClearSlideView() {
  // Without this, a decode still running would later put its photo into the emptied preview. It
  // also drops the request, so a later Resume has nothing to start.
  PreviewLoader->Cancel();
  PreviewImage->clear();
  TimeEdit->setEnabled(false);
  ColorPanel->setEnabled(false);
  // The shape takes the ordinary button colour, so it does not suggest a slide's colour while
  // nothing is selected.
  FillColorButton(QApplication::palette().color(QPalette::Button));
  ColorButton->setEnabled(false);
}

bool TPhotosFrame::eventFilter(QObject* watched, QEvent* event) {
  // The list view's own Ctrl+C would copy the current row's text to the system clipboard
  // behind the back of a disabled "Copy".
  if (watched == PhotosList && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    // An enabled Copy takes Ctrl+C as its shortcut before the list gets a key press, so only
    // presses it did not take are swallowed here. QKeySequence::Copy also covers the platform's
    // other copy keys, such as Ctrl+Insert.
    return true;
  }
  return TPageFrame::eventFilter(watched, event);
}
