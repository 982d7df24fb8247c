// The Photos page's list view as the slide list's row container. Every change of a row's
// selected state reaches the report callback once, deselections before selections: the
// container's own changes report as the slide list expects them (SlideRows), and the user's
// clicks and keys report through the view's selection model.
#pragma once

#include <QObject>
#include <functional>

#include "wizard/core/SlideList.h"

class QItemSelection;
class QTreeWidget;

class TListViewRows : public QObject, public lv::SlideRows {
  Q_OBJECT
 public:
  using Report = std::function<void(int row, bool selected)>;
  TListViewRows(QTreeWidget* list, Report report);

  int RowCount() const override;
  void InsertRow(int position, const lv::RowTexts& texts) override;
  void DeleteRow(int position) override;
  void DeleteAllRows() override;
  void SetColumnText(int position, lv::SlideColumn column, const std::string& text) override;
  void SelectRow(int position) override;
  // The selected row, or -1.
  int SelectedRow() const;

 private:
  void UserSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  template <typename Change>
  void Quietly(Change change);

  QTreeWidget* list_;
  Report report_;
  bool changing_ = false;  // the container's own change is under way and reports itself
};
