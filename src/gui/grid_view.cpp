#include "gui/grid_view.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "gui/frozen_pane.h"
#include "gui/qt_text.h"

namespace corvane {
namespace {

bool IsFixed(GridStyle style, int column, int row) {
  switch (style) {
    case GridStyle::Component:
      return column == 0 || row == 0;
    case GridStyle::Output:
      return row <= 1;
    case GridStyle::Editable:
      return false;
  }
  return false;
}

// Columns as wide as their texts, within these limits; the row labels may take
// more room than a data column.
constexpr int kMinimumColumnWidth = 60;
constexpr int kMaximumColumnWidth = 200;
constexpr int kMaximumLabelWidth = 280;

// Fits every column to its texts up to a limit; a cell cut off shows its whole
// text as a tool tip, and cut texts lose their middle so that their ends stay.
void FitColumns(QTableWidget* table) {
  table->resizeColumnsToContents();
  QFontMetrics metrics = table->fontMetrics();
  for (int column = 0; column < table->columnCount(); ++column) {
    int widest = 0;
    for (int row = 0; row < table->rowCount(); ++row)
      if (QTableWidgetItem* item = table->item(row, column))
        widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    // The room the style keeps around a text, as the fitted width shows it.
    int margins = table->columnWidth(column) - widest;
    int limit = column == 0 ? kMaximumLabelWidth : kMaximumColumnWidth;
    int width = std::clamp(table->columnWidth(column), kMinimumColumnWidth, limit);
    table->setColumnWidth(column, width);
    for (int row = 0; row < table->rowCount(); ++row)
      if (QTableWidgetItem* item = table->item(row, column)) {
        bool cut = metrics.horizontalAdvance(item->text()) + margins > width;
        item->setToolTip(cut ? item->text() : QString());
      }
  }
}

}  // namespace

QTableWidget* NewGrid(const char* name, GridStyle style, QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->setEditTriggers(style == GridStyle::Editable ? QAbstractItemView::AllEditTriggers
                                                      : QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(style == GridStyle::Component ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ContiguousSelection);
  table->setTextElideMode(Qt::ElideMiddle);
  if (style == GridStyle::Component) FreezeLabelColumn(table);
  if (style == GridStyle::Output) FreezeTimeColumnAndHeaders(table);
  return table;
}

void ShowGrid(const StringGrid& grid, QTableWidget* table, GridStyle style, int minimumColumns) {
  const bool blocked = table->blockSignals(true);
  int columns = std::max(grid.columnCount(), minimumColumns);
  table->setRowCount(grid.rowCount());
  table->setColumnCount(columns);
  QBrush fixedBrush = table->palette().button();
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < grid.rowCount(); ++row) {
      auto* item = new QTableWidgetItem(Q(grid.cell(column, row)));
      if (IsFixed(style, column, row)) item->setBackground(fixedBrush);
      if (style == GridStyle::Component && column == 0)
        item->setFlags(Qt::ItemIsEnabled);
      else if (style != GridStyle::Editable)
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      table->setItem(row, column, item);
    }
  // An editable table's columns take their headings' width, units included.
  if (style == GridStyle::Editable)
    table->resizeColumnsToContents();
  else
    FitColumns(table);
  table->blockSignals(blocked);
}

bool SelectedRectangle(const QTableWidget* table, int& left, int& top, int& right, int& bottom) {
  QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
  if (ranges.isEmpty()) return false;
  left = ranges.first().leftColumn();
  top = ranges.first().topRow();
  right = ranges.first().rightColumn();
  bottom = ranges.first().bottomRow();
  return true;
}

}  // namespace corvane
