/*
 * Keeps three things in step through each edit: the slide vector, the visible rows and the
 * selected index. Operations change the vector, mirror the change in the rows, then select a row.
 * Selecting or deleting rows calls back into SelectionReported, so the order of assignments around
 * those calls matters. An index outside the list makes the single-slide edits do nothing.
 */
#include "wizard/core/SlideList.h"

#include <algorithm>
#include <cstdio>

#include "platform/Paths.h"

namespace lv {

TPOrder SlideList;

std::string TimeText(std::uint16_t time) {
  return std::to_string(time) + " sec.";
}

std::string ColorText(ColorRef color) {
  char text[16];
  // The mask leaves at most six hex digits and the format pads to six. Blue comes first, so pure
  // red, 0x0000FF, reads "0000FF".
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color & 0x00FFFFFFu));
  return text;
}

RowTexts DisplayStrings(const TPOrderRec& slide) {
  return RowTexts{platform::NamePart(slide.ImageFile), TimeText(slide.Time),
                  ColorText(slide.Color)};
}

SlideEditor::SlideEditor(TPOrder& slides, SlideRows& rows, SlidePage& page)
    : slides_(slides), rows_(rows), page_(page) {}

std::optional<std::string> SlideEditor::RoomFor(std::size_t more) const {
  // Checked for the whole batch before anything is added, so a refusal leaves the list untouched.
  if (slides_.size() + more <= kMaxSlides) return std::nullopt;
  return "The slide list is full: a screen saver holds at most " + std::to_string(kMaxSlides) +
         " slides, and it has " + std::to_string(slides_.size()) + ".";
}

std::optional<std::string> SlideEditor::AddSlides(const std::vector<std::string>& paths) {
  if (paths.empty()) return std::nullopt;
  if (auto full = RoomFor(paths.size())) return full;
  for (const auto& path : paths) {
    slides_.push_back(TPOrderRec{path, kDefaultTime, kDefaultColor});
    rows_.InsertRow(rows_.RowCount(), DisplayStrings(slides_.back()));
  }
  page_.UpdateNavButtons();
  // The selection report that follows sets selectedIndex_ and shows the slide.
  rows_.SelectRow(static_cast<int>(slides_.size()) - 1);
  return std::nullopt;
}

void SlideEditor::RemoveSelected() {
  // A copy, because the row deletion below reports back into this object.
  const int s = selectedIndex_;
  if (hasSelection_ && s >= 0 && s < static_cast<int>(slides_.size())) {
    slides_.erase(slides_.begin() + s);
    rows_.DeleteRow(s);  // reports the deselection of row s
  }
  page_.UpdateNavButtons();
  // The slide before the removed one is selected next: removing 2 selects 1. Removing 0 selects
  // nothing, even if slides remain.
  if (s - 1 >= 0 && s - 1 <= rows_.RowCount() - 1) {
    // Set before SelectRow, so the report finds the index unchanged and the slide is shown once,
    // by the call below.
    selectedIndex_ = s - 1;
    rows_.SelectRow(s - 1);
    page_.ShowSlide(s - 1);
  } else {
    selectedIndex_ = -1;
    page_.ClearSlideView();
  }
}

void SlideEditor::ReplaceSelectedFile(const std::string& path) {
  const int s = selectedIndex_;
  if (s < 0 || s >= static_cast<int>(slides_.size())) return;
  slides_[s].ImageFile = path;
  rows_.SetColumnText(s, kNameColumn, platform::NamePart(path));
  rows_.SelectRow(s);
  // Selecting the row already selected reports nothing, so the new photo has to be shown
  // explicitly.
  page_.ShowSlide(s);
}

void SlideEditor::MoveSelected(int delta) {
  const int s = selectedIndex_;
  const int t = s + delta;
  const int n = static_cast<int>(slides_.size());
  // Both ends are checked, so moving slide 2 of three (0 to 2) by 1 gives 3 and is ignored.
  if (s < 0 || s >= n || t < 0 || t >= n) return;
  std::swap(slides_[s], slides_[t]);
  RewriteRow(t);
  RewriteRow(s);
  // The moved photo is already in view; setting the index first keeps the report from showing it
  // again.
  selectedIndex_ = t;
  rows_.SelectRow(t);
}

void SlideEditor::CopySelected() {
  const int s = selectedIndex_;
  if (s < 0 || s >= static_cast<int>(slides_.size())) return;
  clipboardSlide_ = slides_[s];
  clipboardFull_ = true;
  page_.SetPasteEnabled(true);
}

std::optional<std::string> SlideEditor::PasteSlide() {
  if (!clipboardFull_) return std::nullopt;
  if (auto full = RoomFor(1)) return full;
  const int n = static_cast<int>(slides_.size());
  // Without a valid selection the position is n, which appends; otherwise the paste goes in front
  // of the selected slide.
  const int s = (selectedIndex_ >= 0 && selectedIndex_ < n) ? selectedIndex_ : n;
  slides_.insert(slides_.begin() + s, clipboardSlide_);
  rows_.InsertRow(s, DisplayStrings(slides_[s]));
  // The pasted slide becomes the selected one, so the selected row, SelectedIndex and the
  // slide view designate the same slide.
  selectedIndex_ = s;
  page_.UpdateNavButtons();
  rows_.SelectRow(s);
  page_.ShowSlide(s);
  return std::nullopt;
}

void SlideEditor::SetSelectedTime(int time) {
  if (!hasSelection_) return;
  const int s = selectedIndex_;
  if (s < 0 || s >= static_cast<int>(slides_.size())) return;
  // Clamping comes before narrowing: 70000 is stored as 65535, where a bare cast would wrap to
  // 4464.
  slides_[s].Time = static_cast<std::uint16_t>(std::clamp(time, kMinTime, kMaxTime));
  rows_.SetColumnText(s, kTimeColumn, TimeText(slides_[s].Time));
}

void SlideEditor::SetSelectedColor(ColorRef color) {
  const int s = selectedIndex_;
  if (s < 0 || s >= static_cast<int>(slides_.size())) return;
  slides_[s].Color = color;
  rows_.SetColumnText(s, kColorColumn, ColorText(color));
}

void SlideEditor::ResetSlides() {
  page_.ClearSlideView();
  // Cleared before the time editor is reset, whose change report would otherwise write the default
  // time into the selected slide.
  hasSelection_ = false;
  selectedIndex_ = -1;
  page_.SetTimeEditorValue(kDefaultTime);
  rows_.DeleteAllRows();
  slides_.clear();
  clipboardFull_ = false;
}

void SlideEditor::SelectionReported(int row, bool selected) {
  // A deselection clears only this flag; selectedIndex_ keeps the last row, which SetSelectedColor
  // relies on.
  hasSelection_ = selected;
  page_.SetSelectionCommands(selected, row);
  if (selected && row != selectedIndex_) {
    selectedIndex_ = row;
    page_.ShowSlide(row);
  }
}

void SlideEditor::RewriteRow(int position) {
  const RowTexts texts = DisplayStrings(slides_[position]);
  rows_.SetColumnText(position, kNameColumn, texts.Name);
  rows_.SetColumnText(position, kTimeColumn, texts.Time);
  rows_.SetColumnText(position, kColorColumn, texts.Color);
}

}  // namespace lv
