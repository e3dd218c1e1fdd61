#pragma once

#include <QTableView>

class QTableWidget;

namespace corvane {

// A view of a table's first rows or first columns (or the corner where both
// meet) laid over its edge, so that labels, headers and units stay in view
// while the data scroll. A pane that freezes no rows follows the table's
// vertical scrolling; one that freezes no columns follows its horizontal
// scrolling. The pane made last lies on top.
class FrozenPane : public QTableView {
  Q_OBJECT

 public:
  FrozenPane(QTableWidget* table, int frozenRows, int frozenColumns, const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void follow();
  void followScrolling(Qt::Orientation orientation);

  QTableWidget* table_;
  int frozenRows_;
  int frozenColumns_;
};

// The label column of a component table, and the time column and the two
// header rows (names and units) of an output table.
void FreezeLabelColumn(QTableWidget* table);
void FreezeTimeColumnAndHeaders(QTableWidget* table);

}  // namespace corvane
