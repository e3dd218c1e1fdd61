/*
 * Fills a read-only table with one row per varied input and the rank correlations it has with a
 * single output column. Each showColumn call rewrites the caption and replaces every row, sorting
 * the inputs by the strength of their correlation at the last output time. clear empties both the
 * caption and the table. The column headers stay the same across calls.
 */
#include "gui/sensitivity_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "gui/qt_text.h"
#include "gui/table_cells.h"

namespace corvane {
namespace {

// A correlation as a scientist reads it: signed, two decimals; "n.a." where it
// is undefined (an input or output that does not vary).
QString CorrelationText(double rho) {
  // The "+" flag always prints a sign, so 0.5 shows as "+0.50" and -0.123 as "-0.12". A NaN is
  // caught before formatting, so it never reaches asprintf.
  return std::isnan(rho) ? QString("n.a.") : QString::asprintf("%+.2f", rho);
}

}  // namespace

TSensitivityView::TSensitivityView(QWidget* parent) : QWidget(parent) {
  caption_ = new QLabel(this);
  caption_->setObjectName("SensitivityCaption");
  caption_->setWordWrap(true);
  // There are no rows yet; showColumn sets the row count on each call.
  table_ = new QTableWidget(0, 3, this);
  table_->setObjectName("SensitivityTable");
  table_->setHorizontalHeaderLabels({"Varied input", "At the last output time", "Time average"});
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_);
  // The stretch factor of 1 gives the table all the height the caption does not need.
  layout->addWidget(table_, 1);
}

// `column` must index both atLastTime and timeAverage of every element; nothing here checks that.
void TSensitivityView::showColumn(const std::vector<InputSensitivity>& sensitivity,
                                  std::size_t column, const QString& header, int variants) {
  caption_->setText(
      QString("Spearman rank correlation of each varied input with %1 over %2 variants: near "
              "+1 or -1, the input drives the column up or down; near 0, it hardly matters. "
              "The strongest at the last output time come first.")
          .arg(header)
          .arg(variants));
  // Strongest first; undefined correlations last.
  auto strength = [&](std::size_t k) {
    const double rho = sensitivity[k].atLastTime[column];
    // A NaN ranks as -1, below every defined |rho| (0 or more), so undefined correlations sort to
    // the end.
    return std::isnan(rho) ? -1.0 : std::abs(rho);
  };
  std::vector<std::size_t> order(sensitivity.size());
  std::iota(order.begin(), order.end(), 0);
  // The stable sort keeps ties in input order: two inputs with |rho| = 0.40 stay in the order the
  // sweep listed them.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return strength(a) > strength(b); });
  // Resizing drops any rows left over from a longer, earlier column.
  table_->setRowCount(static_cast<int>(order.size()));
  for (int row = 0; row < static_cast<int>(order.size()); ++row) {
    const InputSensitivity& input = sensitivity[order[row]];
    table_->setItem(row, 0, ReadOnlyCell(Q(input.input), Qt::AlignLeft));
    table_->setItem(row, 1,
                    ReadOnlyCell(CorrelationText(input.atLastTime[column]), Qt::AlignRight));
    table_->setItem(row, 2,
                    ReadOnlyCell(CorrelationText(input.timeAverage[column]), Qt::AlignRight));
  }
}

// The header labels stay; only the caption text and the rows go.
void TSensitivityView::clear() {
  caption_->clear();
  table_->setRowCount(0);
}

}  // namespace corvane
