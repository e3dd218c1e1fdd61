/*
 * Makes read-only cells and result tables for QTableWidget: no editable flag and no edit triggers,
 * so text can be selected and copied but not changed.
 */
#include "gui/table_cells.h"

#include <QTableWidget>

namespace corvane {

QTableWidgetItem* ReadOnlyCell(const QString& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // Vertical centring is added to whatever horizontal alignment is passed.
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

QTableWidget* NewResultTable(const QString& name, QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table->setWordWrap(false);
  return table;
}

}  // namespace corvane
