// The slide list: the ordered slides of the show being made, the editing state beside it
// (selected slide, one-slide clipboard) and every editing operation with its index
// arithmetic. GUI-free: the operations drive an ordered row container (SlideRows) and a few
// page hooks (SlidePage), so the Photos page adapts its list view to them and tests drive
// them with recording fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "builder/Slide.h"

namespace lv {

// The wizard's one slide list.
extern TPOrder SlideList;

// The three texts by which a row shows a slide.
enum SlideColumn { kNameColumn = 0, kTimeColumn = 1, kColorColumn = 2 };
struct RowTexts {
  std::string Name;   // "Image Name": the name part of ImageFile
  std::string Time;   // "Time": e.g. "60 sec."
  std::string Color;  // "B. Color": the COLORREF as six upper-case hex digits, e.g. "E74538"
  friend bool operator==(const RowTexts&, const RowTexts&) = default;
};
std::string TimeText(std::uint16_t time);
std::string ColorText(ColorRef color);
RowTexts DisplayStrings(const TPOrderRec& slide);

// A single-selection list of rows, one per slide. Implementations report every change of a
// row's selected state to the editor's SelectionReported, in this order:
// - SelectRow first reports the deselection of the row selected before, if any, then the
//   selection of the new row; selecting the row already selected reports nothing;
// - deleting the selected row reports its deselection; inserting or deleting other rows
//   reports nothing, even though the selected row's position changes.
class SlideRows {
 public:
  virtual ~SlideRows() = default;
  virtual int RowCount() const = 0;
  virtual void InsertRow(int position, const RowTexts& texts) = 0;  // position RowCount() appends
  virtual void DeleteRow(int position) = 0;
  virtual void DeleteAllRows() = 0;
  virtual void SetColumnText(int position, SlideColumn column, const std::string& text) = 0;
  virtual void SelectRow(int position) = 0;
};

// What the operations ask of the page around the list.
class SlidePage {
 public:
  virtual ~SlidePage() = default;
  virtual void UpdateNavButtons() = 0;
  virtual void ShowSlide(int position) = 0;
  virtual void ClearSlideView() = 0;
  // A selection report's effect on the commands that need a selection.
  virtual void SetSelectionCommands(bool selected, int row) = 0;
  virtual void SetPasteEnabled(bool enabled) = 0;
  // Sets the time editor; its change report comes back through SetSelectedTime.
  virtual void SetTimeEditorValue(int value) = 0;
};

class SlideEditor {
 public:
  SlideEditor(TPOrder& slides, SlideRows& rows, SlidePage& page);

  int SelectedIndex() const { return selectedIndex_; }
  bool HasSelection() const { return hasSelection_; }
  const TPOrderRec& ClipboardSlide() const { return clipboardSlide_; }
  bool ClipboardFull() const { return clipboardFull_; }
  const TPOrder& Slides() const { return slides_; }

  // Adds one slide per path, in order, and selects the last. A list that cannot take them
  // all (it holds at most kMaxSlides) takes none and the message says why.
  std::optional<std::string> AddSlides(const std::vector<std::string>& paths);
  void RemoveSelected();
  void ReplaceSelectedFile(const std::string& path);
  void MoveSelected(int delta);
  void CopySelected();
  // Inserts the clipboard slide at the selected position, or at the end when no position is
  // selected, and selects the pasted slide. Refused with a message on a full list.
  std::optional<std::string> PasteSlide();
  // Stores time, clamped to kMinTime..kMaxTime, into the selected slide; ignored while no
  // row is selected.
  void SetSelectedTime(int time);
  // Stores colour into the slide selected last, also after a deselection.
  void SetSelectedColor(ColorRef color);
  void ResetSlides();

  // The list's report that a row's selected state changed (the page's PhotosListSelectItem).
  void SelectionReported(int row, bool selected);

 private:
  void RewriteRow(int position);
  std::optional<std::string> RoomFor(std::size_t more) const;

  TPOrder& slides_;
  SlideRows& rows_;
  SlidePage& page_;
  int selectedIndex_ = -1;
  bool hasSelection_ = false;
  TPOrderRec clipboardSlide_;
  bool clipboardFull_ = false;
};

}  // namespace lv
