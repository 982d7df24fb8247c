/*
 * Drives a SlideEditor against an in-memory row list and page, and checks that the slides, the
 * rows on display and the selection agree after edits. The editor calls the Recorder to change
 * rows and show slides; the Recorder reports selection changes straight back, so the editor is
 * re-entered in the middle of its own operations. The shared log holds both directions in order,
 * which lets the tests pin down the sequence and not just the outcome. The Recorder needs its
 * pointer to the editor before the first report.
 */
#include "wizard/core/SlideList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lv {
namespace {

// A single-selection row list that reports like the Photos page's list view, and records
// the reports and page calls in one log.
struct Recorder : SlideRows, SlidePage {
  std::vector<RowTexts> rows;
  // The list's own selection, -1 for none. It can differ from the editor's SelectedIndex(), which
  // keeps its position when the user deselects.
  int selected = -1;
  // Not owned, and used without a check by Report() and SetTimeEditorValue(), so the fixture sets
  // it before any test runs.
  SlideEditor* editor = nullptr;
  std::vector<std::string> log;
  int timeEditor = 0;
  bool pasteEnabled = false;

  void Report(int row, bool on) {
    // Logged before the editor hears of it, so the page calls it makes in response come after:
    // "select 2", then "show 2".
    log.push_back((on ? "select " : "deselect ") + std::to_string(row));
    editor->SelectionReported(row, on);
  }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  void InsertRow(int position, const RowTexts& texts) override {
    rows.insert(rows.begin() + position, texts);
    // The selection stays with its slide, not its position: with row 1 selected, an insertion at 1
    // moves it to 2, and no report is sent.
    if (selected >= position) ++selected;
  }
  void DeleteRow(int position) override {
    rows.erase(rows.begin() + position);
    if (selected == position) {
      selected = -1;
      // Sent once the row is gone and under its old position, so after deleting the last row the
      // editor gets an index equal to the row count.
      Report(position, false);
    } else if (selected > position) {
      --selected;
    }
  }
  void DeleteAllRows() override {
    rows.clear();
    // Clearing drops the selection without a report, unlike DeleteRow().
    selected = -1;
  }
  void SetColumnText(int position, SlideColumn column, const std::string& text) override {
    auto& r = rows.at(position);
    (column == kNameColumn ? r.Name : column == kTimeColumn ? r.Time : r.Color) = text;
  }
  void SelectRow(int position) override {
    // Selecting the selected row again sends no report, so the editor cannot count on one to
    // refresh the page.
    if (position == selected) return;
    const int old = selected;
    selected = position;
    // The old row is reported before the new one; with nothing selected, only the new one is.
    if (old >= 0) Report(old, false);
    Report(position, true);
  }
  // The user clicks on empty space in the list.
  void ClickEmptySpace() {
    const int old = selected;
    selected = -1;
    if (old >= 0) Report(old, false);
  }
  void UpdateNavButtons() override { log.push_back("nav"); }
  void ShowSlide(int position) override { log.push_back("show " + std::to_string(position)); }
  void ClearSlideView() override { log.push_back("clear"); }
  void SetSelectionCommands(bool, int) override {}
  void SetPasteEnabled(bool enabled) override { pasteEnabled = enabled; }
  void SetTimeEditorValue(int value) override {
    // A value set by the program comes back as if the user had typed it, so the editor must cope
    // with its own changes being echoed.
    timeEditor = value;
    editor->SetSelectedTime(value);
  }
};

class SlideListTest : public ::testing::Test {
 protected:
  // The editor is built from `slides` and from `rec` twice, as rows and as page, so both are
  // declared before it.
  SlideListTest() : editor(slides, rec, rec) { rec.editor = &editor; }

  void Add(std::vector<std::string> paths) {
    ASSERT_FALSE(editor.AddSlides(paths).has_value());
    // Leaves only what the test itself causes in the log; the last slide added stays selected.
    rec.log.clear();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& s : slides) files.push_back(s.ImageFile);
    return files;
  }
  // Rows always show the slides, and the selection always designates a valid slide.
  void ExpectConsistent() const {
    // Has to hold before the loop, which indexes the rows by the number of slides.
    ASSERT_EQ(rec.rows.size(), slides.size());
    for (std::size_t i = 0; i < slides.size(); ++i)
      EXPECT_EQ(rec.rows[i], DisplayStrings(slides[i]));
    EXPECT_GE(editor.SelectedIndex(), -1);
    EXPECT_LT(editor.SelectedIndex(), static_cast<int>(slides.size()));
    // Compared only while something is selected, since after a deselection the editor still has a
    // position and the list has none.
    if (editor.HasSelection()) {
      EXPECT_EQ(rec.selected, editor.SelectedIndex());
    }
  }

  TPOrder slides;
  Recorder rec;
  SlideEditor editor;
};

TEST(DisplayStrings, Texts) {
  EXPECT_EQ(DisplayStrings({"/photos/a.jpg", 60, kDefaultColor}),
            (RowTexts{"a.jpg", "60 sec.", "E74538"}));
  EXPECT_EQ(TimeText(65535), "65535 sec.");
  EXPECT_EQ(TimeText(1), "1 sec.");
  // The text is the stored number in hex, so it starts with blue: 0x1E is 30, 0x14 is 20 and 0x0A
  // is 10.
  EXPECT_EQ(ColorText(0x001E140A), "1E140A");  // red 10, green 20, blue 30
  EXPECT_EQ(ColorText(0), "000000");
  EXPECT_EQ(DisplayStrings({"beach.jpg"}).Name, "beach.jpg");  // no separator: whole path
}

TEST_F(SlideListTest, AddingSelectsAndShowsTheLastSlide) {
  ASSERT_FALSE(editor.AddSlides({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}).has_value());
  EXPECT_EQ(Files(), (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
  for (const auto& s : slides) {
    EXPECT_EQ(s.Time, 60);
    EXPECT_EQ(s.Color, 0x00E74538u);
  }
  // Three slides give one selection and one "show": slides before the last are never displayed on
  // the way.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"nav", "select 2", "show 2"}));
  EXPECT_EQ(editor.SelectedIndex(), 2);
  EXPECT_TRUE(editor.HasSelection());
  ExpectConsistent();

  rec.log.clear();
  Add({"/p/d.jpg"});
  EXPECT_EQ(editor.SelectedIndex(), 3);
  ExpectConsistent();
}

TEST_F(SlideListTest, SameFileTwiceGivesIndependentSlides) {
  Add({"/p/a.jpg", "/p/a.jpg"});
  editor.SetSelectedTime(90);
  EXPECT_EQ(slides[1].Time, 90);
  EXPECT_EQ(slides[0].Time, 60);
  ExpectConsistent();
}

TEST_F(SlideListTest, RemovingSelectsTheSlideBefore) {
  Add({"0", "1", "2", "3", "4"});
  rec.SelectRow(2);
  rec.log.clear();
  editor.RemoveSelected();
  EXPECT_EQ(Files(), (std::vector<std::string>{"0", "1", "3", "4"}));
  // The deselection comes from within the row's deletion; only then are the buttons updated and
  // the slide before, 2 - 1 = 1, selected and shown.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"deselect 2", "nav", "select 1", "show 1"}));
  EXPECT_EQ(editor.SelectedIndex(), 1);
  ExpectConsistent();
}

TEST_F(SlideListTest, RemovingTheFirstLeavesNothingSelected) {
  Add({"0", "1", "2"});
  rec.SelectRow(0);
  rec.log.clear();
  editor.RemoveSelected();
  // The position before 0 is -1, so nothing is selected although two slides remain, and the page
  // is cleared instead of showing one.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"deselect 0", "nav", "clear"}));
  EXPECT_EQ(editor.SelectedIndex(), -1);
  EXPECT_FALSE(editor.HasSelection());
  EXPECT_EQ(slides.size(), 2u);
  ExpectConsistent();
}

TEST_F(SlideListTest, RemovingTheOnlySlideEmptiesTheList) {
  Add({"0"});
  editor.RemoveSelected();
  EXPECT_TRUE(slides.empty());
  EXPECT_EQ(editor.SelectedIndex(), -1);
  ExpectConsistent();
}

TEST_F(SlideListTest, MovingDownAndBackUp) {
  Add({"0", "1", "2"});
  rec.SelectRow(0);
  rec.log.clear();
  // The argument is the distance to move, and the selection travels with the slide.
  editor.MoveSelected(+1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"1", "0", "2"}));
  EXPECT_EQ(editor.SelectedIndex(), 1);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"deselect 0", "select 1"}));  // no refresh
  ExpectConsistent();
  editor.MoveSelected(-1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(editor.SelectedIndex(), 0);
  ExpectConsistent();
}

TEST_F(SlideListTest, PasteInsertsTheSlideAsCopiedAndSelectsIt) {
  Add({"0", "1", "2"});
  rec.SelectRow(1);
  editor.CopySelected();
  EXPECT_TRUE(rec.pasteEnabled);
  // Changes slide 1 itself. Both pastes then go in at 1 and push it down, first to 2 and then to
  // 3, so the times from 1 on read 60, 60, 5.
  editor.SetSelectedTime(5);  // a later change does not reach the clipboard
  rec.log.clear();
  ASSERT_FALSE(editor.PasteSlide().has_value());
  ASSERT_FALSE(editor.PasteSlide().has_value());
  EXPECT_EQ(Files(), (std::vector<std::string>{"0", "1", "1", "1", "2"}));
  EXPECT_EQ(slides[1].Time, 60);
  EXPECT_EQ(slides[2].Time, 60);
  EXPECT_EQ(slides[3].Time, 5);
  EXPECT_EQ(editor.SelectedIndex(), 1);
  EXPECT_EQ(rec.selected, 1);
  EXPECT_EQ(rec.log.back(), "show 1");
  ExpectConsistent();
}

TEST_F(SlideListTest, PasteWithoutAPositionAppends) {
  Add({"0", "1"});
  rec.SelectRow(0);
  editor.CopySelected();
  // The clipboard holds its own copy, so the slide can be pasted after its removal. With position
  // -1 there is no place to insert at, and it goes to the end.
  editor.RemoveSelected();  // removing the first leaves SelectedIndex -1
  ASSERT_EQ(editor.SelectedIndex(), -1);
  rec.log.clear();
  ASSERT_FALSE(editor.PasteSlide().has_value());
  EXPECT_EQ(Files(), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(editor.SelectedIndex(), 1);
  EXPECT_TRUE(editor.HasSelection());
  EXPECT_EQ(rec.log, (std::vector<std::string>{"nav", "select 1", "show 1"}));
  ExpectConsistent();
}

TEST_F(SlideListTest, AfterADeselectionColourGoesToTheLastSlideAndTimeIsIgnored) {
  Add({"0", "1", "2"});
  rec.SelectRow(1);
  // Ends the selection but leaves the editor's position at 1. Colour, copy and paste go by that
  // position; the time needs a real selection.
  rec.ClickEmptySpace();
  EXPECT_FALSE(editor.HasSelection());
  editor.SetSelectedColor(0x001E140A);
  editor.SetSelectedTime(300);
  EXPECT_EQ(slides[1].Color, 0x001E140Au);
  EXPECT_EQ(rec.rows[1].Color, "1E140A");
  EXPECT_EQ(slides[1].Time, 60);
  editor.CopySelected();
  ASSERT_FALSE(editor.PasteSlide().has_value());
  EXPECT_EQ(Files(), (std::vector<std::string>{"0", "1", "1", "2"}));
  ExpectConsistent();
}

TEST_F(SlideListTest, TimesAreStoredWithinTheEditorsRange) {
  Add({"0"});
  // Times are clamped to 1..65535. Merely narrowed to 16 bits, 70000 would become 4464.
  const std::pair<int, int> cases[] = {{90, 90}, {1, 1},  {65535, 65535},
                                       {0, 1},   {-5, 1}, {70000, 65535}};
  for (const auto& [typed, stored] : cases) {
    editor.SetSelectedTime(typed);
    EXPECT_EQ(slides[0].Time, stored) << typed;
    EXPECT_EQ(rec.rows[0].Time, TimeText(static_cast<std::uint16_t>(stored)));
  }
}

TEST_F(SlideListTest, ReplaceKeepsTimeAndColour) {
  Add({"/p/a.jpg", "/p/b.jpg"});
  editor.SetSelectedTime(30);
  rec.log.clear();
  editor.ReplaceSelectedFile("/q/c.jpg");
  EXPECT_EQ(slides[1], (TPOrderRec{"/q/c.jpg", 30, kDefaultColor}));
  // The row's new name is not logged, so ExpectConsistent() is what checks it.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"show 1"}));
  ExpectConsistent();
}

TEST_F(SlideListTest, ResetEmptiesEverythingButTheClipboardSlide) {
  Add({"/p/a.jpg", "/p/b.jpg"});
  editor.CopySelected();
  editor.SetSelectedTime(30);
  editor.ResetSlides();
  EXPECT_TRUE(slides.empty());
  EXPECT_TRUE(rec.rows.empty());
  EXPECT_EQ(editor.SelectedIndex(), -1);
  EXPECT_FALSE(editor.HasSelection());
  // The clipboard counts as empty while its slide is still held, so the flag decides whether a
  // paste does anything.
  EXPECT_FALSE(editor.ClipboardFull());
  EXPECT_EQ(editor.ClipboardSlide().ImageFile, "/p/b.jpg");
  EXPECT_EQ(rec.timeEditor, 60);
  // An empty result means only that nothing was refused; no slide was added.
  EXPECT_FALSE(editor.PasteSlide().has_value());
  EXPECT_TRUE(slides.empty());
}

TEST_F(SlideListTest, AFullListRefusesMoreSlides) {
  std::vector<std::string> many(kMaxSlides - 1, "/p/a.jpg");
  Add(many);
  // One place is left and two slides are offered: the whole call is refused, and the first is not
  // taken alone.
  const auto refused = editor.AddSlides({"/p/b.jpg", "/p/c.jpg"});
  ASSERT_TRUE(refused.has_value());
  EXPECT_NE(refused->find("65536"), std::string::npos);
  EXPECT_EQ(slides.size(), kMaxSlides - 1);
  Add({"/p/b.jpg"});
  editor.CopySelected();
  // Pasting obeys the same limit as adding, and the refusal leaves the list as it was.
  EXPECT_TRUE(editor.PasteSlide().has_value());
  EXPECT_EQ(slides.size(), kMaxSlides);
  ExpectConsistent();
}

}  // namespace
}  // namespace lv
