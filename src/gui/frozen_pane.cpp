#include "gui/frozen_pane.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

namespace corvane {

FrozenPane::FrozenPane(QTableWidget* table, int frozenRows, int frozenColumns, const QString& name)
    : QTableView(table), table_(table), frozenRows_(frozenRows), frozenColumns_(frozenColumns) {
  setObjectName(table->objectName() + name);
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
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  raise();  // over the table's viewport and over the panes made before
  table->viewport()->installEventFilter(this);

  connect(table->model(), &QAbstractItemModel::columnsInserted, this, &FrozenPane::follow);
  connect(table->model(), &QAbstractItemModel::rowsInserted, this, &FrozenPane::follow);
  connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, &FrozenPane::follow);
  connect(table->verticalHeader(), &QHeaderView::sectionResized, this, &FrozenPane::follow);
  // A range that changes means sizes changed, also those set while hidden.
  connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &FrozenPane::follow);
  connect(table->verticalScrollBar(), &QScrollBar::rangeChanged, this, &FrozenPane::follow);
  if (frozenRows_ == 0) followScrolling(Qt::Vertical);
  if (frozenColumns_ == 0) followScrolling(Qt::Horizontal);
  follow();
}

// The pane scrolls with the table in one direction. Only the table drives:
// a pane whose range lags behind the table's would otherwise pull the table
// back to its own end.
void FrozenPane::followScrolling(Qt::Orientation orientation) {
  QScrollBar* mine = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
  QScrollBar* theirs =
      orientation == Qt::Vertical ? table_->verticalScrollBar() : table_->horizontalScrollBar();
  connect(theirs, &QAbstractSlider::valueChanged, mine, &QAbstractSlider::setValue);
}

// The wheel over a pane scrolls the table beneath it.
void FrozenPane::wheelEvent(QWheelEvent* event) {
  QCoreApplication::sendEvent(table_->viewport(), event);
}

bool FrozenPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::Resize) follow();
  return QTableView::eventFilter(watched, event);
}

// Shows the frozen rows and columns only, as wide and as high as the table
// shows them, over the table's top left.
void FrozenPane::follow() {
  // Sections are set only where they differ: a long output table has
  // thousands of rows, and this runs on every change of size.
  int width = 0;
  for (int column = 0; column < model()->columnCount(); ++column) {
    const bool hidden = frozenColumns_ > 0 && column >= frozenColumns_;
    if (isColumnHidden(column) != hidden) setColumnHidden(column, hidden);
    const int tableWidth = table_->columnWidth(column);
    if (!hidden && columnWidth(column) != tableWidth) setColumnWidth(column, tableWidth);
    if (!hidden) width += tableWidth;
  }
  int height = 0;
  for (int row = 0; row < model()->rowCount(); ++row) {
    const bool hidden = frozenRows_ > 0 && row >= frozenRows_;
    if (isRowHidden(row) != hidden) setRowHidden(row, hidden);
    const int tableHeight = table_->rowHeight(row);
    if (!hidden && rowHeight(row) != tableHeight) setRowHeight(row, tableHeight);
    if (!hidden) height += tableHeight;
  }
  const QWidget* viewport = table_->viewport();
  const int frame = table_->frameWidth();
  setGeometry(frame, frame, frozenColumns_ > 0 ? width : viewport->width(),
              frozenRows_ > 0 ? std::min(height, viewport->height()) : viewport->height());
  updateGeometries();  // the scroll ranges now, before the positions are copied
  if (frozenRows_ == 0) verticalScrollBar()->setValue(table_->verticalScrollBar()->value());
  if (frozenColumns_ == 0) horizontalScrollBar()->setValue(table_->horizontalScrollBar()->value());
  setVisible(table_->columnCount() > 0 && table_->rowCount() > 0);
}

void FreezeLabelColumn(QTableWidget* table) {
  new FrozenPane(table, 0, 1, "_labels");
}

void FreezeTimeColumnAndHeaders(QTableWidget* table) {
  new FrozenPane(table, 0, 1, "_time");
  new FrozenPane(table, 2, 0, "_headers");
  new FrozenPane(table, 2, 1, "_corner");
}

}  // namespace corvane
