#pragma once

#include <QTableView>

class QTableWidget;

namespace corvane {

// A view of a table's column 0 laid over its left edge, so that the row labels
// stay in place while the data columns scroll sideways.
class FrozenColumn : public QTableView {
  Q_OBJECT

 public:
  explicit FrozenColumn(QTableWidget* table);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();

  QTableWidget* table_;
};

}  // namespace corvane
