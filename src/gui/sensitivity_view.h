#pragma once

// Which inputs of a sweep drive an output column: each varied input's
// Spearman rank correlation with the column, at the last output time and with
// its time average, the strongest first.

#include <QWidget>
#include <vector>

#include "sweep/sweep_gather.h"

class QLabel;
class QTableWidget;

namespace corvane {

class TSensitivityView : public QWidget {
  Q_OBJECT

 public:
  explicit TSensitivityView(QWidget* parent = nullptr);

  // Shows the correlations with the summarised column at `column` (headed
  // `header`, over `variants` variants).
  void showColumn(const std::vector<InputSensitivity>& sensitivity, std::size_t column,
                  const QString& header, int variants);
  void clear();

 private:
  QLabel* caption_;
  QTableWidget* table_;
};

}  // namespace corvane
