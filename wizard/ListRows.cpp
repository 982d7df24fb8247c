/*
 * Adapts a tree widget to the slide list's row interface and turns selection changes into reports.
 * Changes made through the container run inside Quietly, which mutes the selection model's signal,
 * and DeleteRow and SelectRow then report by themselves. Selection changes from elsewhere arrive
 * through UserSelectionChanged.
 */
#include "wizard/ListRows.h"

#include <QItemSelectionModel>
#include <QTreeWidget>
#include <vector>

#include "wizard/LocalPath.h"

namespace {

std::vector<int> Rows(const QItemSelection& selection) {
  // A range from row 2 to row 4 gives 2, 3 and 4; its columns are ignored, so a row selected
  // across its columns is listed once.
  std::vector<int> rows;
  for (const QItemSelectionRange& range : selection) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  return rows;
}

}  // namespace

TListViewRows::TListViewRows(QTreeWidget* list, Report report)
    : list_(list), report_(std::move(report)) {
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TListViewRows::UserSelectionChanged);
}

template <typename Change>
void TListViewRows::Quietly(Change change) {
  // Calls must not be nested: the inner one would clear the flag while the outer change is still
  // running.
  changing_ = true;
  change();
  changing_ = false;
}

int TListViewRows::RowCount() const {
  return list_->topLevelItemCount();
}

int TListViewRows::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

void TListViewRows::InsertRow(int position, const lv::RowTexts& texts) {
  auto* item =
      new QTreeWidgetItem(QStringList{lv::ShownPath(texts.Name), QString::fromStdString(texts.Time),
                                      QString::fromStdString(texts.Color)});
  Quietly([&] { list_->insertTopLevelItem(position, item); });
}

void TListViewRows::DeleteRow(int position) {
  // Asked before the removal, since afterwards the position belongs to the next row or to none.
  const bool wasSelected = SelectedRow() == position;
  Quietly([&] {
    delete list_->takeTopLevelItem(position);
    // A single-selection view selects a neighbour of its removed current row; here the
    // removal leaves no row selected.
    if (wasSelected) list_->selectionModel()->clearSelection();
  });
  // Sent once the row is gone, so the handler already sees the shortened list; position is the
  // number the row had.
  if (wasSelected) report_(position, false);
}

void TListViewRows::DeleteAllRows() {
  // Clearing sends no report, even when a row was selected.
  Quietly([&] { list_->clear(); });
}

void TListViewRows::SetColumnText(int position, lv::SlideColumn column, const std::string& text) {
  const QString shown =
      column == lv::kNameColumn ? lv::ShownPath(text) : QString::fromStdString(text);
  // The row must exist: topLevelItem gives null for a position outside the list.
  list_->topLevelItem(position)->setText(column, shown);
}

void TListViewRows::SelectRow(int position) {
  const int old = SelectedRow();
  // Selecting the selected row again reports nothing.
  if (old == position) return;
  Quietly([&] {
    list_->selectionModel()->setCurrentIndex(
        list_->model()->index(position, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  // Going from row 2 to row 5 reports (2, false), then (5, true); with nothing selected before,
  // only the second is sent. Both follow the change, so a handler that asks SelectedRow gets the
  // new row.
  if (old >= 0) report_(old, false);
  report_(position, true);
}

void TListViewRows::UserSelectionChanged(const QItemSelection& selected,
                                         const QItemSelection& deselected) {
  // Without this check, a change that DeleteRow or SelectRow reports itself would be reported
  // twice.
  if (changing_) return;
  // Both lists are taken before the first report: a report's handler may change the rows.
  const std::vector<int> off = Rows(deselected);
  const std::vector<int> on = Rows(selected);
  for (int row : off) report_(row, false);
  for (int row : on) report_(row, true);
}
