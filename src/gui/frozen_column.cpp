#include "gui/frozen_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

namespace corvane {

FrozenColumn::FrozenColumn(QTableWidget* table) : QTableView(table), table_(table) {
  setObjectName(table->objectName() + "_labels");
  setModel(table->model());
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(table->verticalHeader()->defaultSectionSize());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::NoFrame);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->viewport()->stackUnder(this);
  table->viewport()->installEventFilter(this);

  connect(table->model(), &QAbstractItemModel::columnsInserted, this, &FrozenColumn::follow);
  connect(table->model(), &QAbstractItemModel::rowsInserted, this, &FrozenColumn::follow);
  connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    if (column == 0) follow();
  });
  connect(table->verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int, int size) { setRowHeight(row, size); });
  connect(table->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, table->verticalScrollBar(),
          &QAbstractSlider::setValue);
  follow();
}

bool FrozenColumn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::Resize) follow();
  return QTableView::eventFilter(watched, event);
}

// Shows column 0 only, as wide and as high as the table shows it.
void FrozenColumn::follow() {
  for (int column = 1; column < model()->columnCount(); ++column)
    setColumnHidden(column, true);
  setColumnWidth(0, table_->columnWidth(0));
  for (int row = 0; row < model()->rowCount(); ++row)
    setRowHeight(row, table_->rowHeight(row));
  int frame = table_->frameWidth();
  setGeometry(frame, frame, table_->columnWidth(0), table_->viewport()->height());
  setVisible(table_->columnCount() > 0);
}

}  // namespace corvane
