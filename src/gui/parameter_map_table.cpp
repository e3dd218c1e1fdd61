#include "gui/parameter_map_table.h"

#include <QComboBox>
#include <QHeaderView>
#include <algorithm>

#include "gui/qt_text.h"
#include "gui/table_cells.h"
#include "study/name_matching.h"

namespace corvane {
namespace {

const QString kNotMapped = "not mapped: keeps the target's value";
const QString kNoComponent = "(a field of the page)";

// Adds `text` to the list unless it is there already.
void AddOnce(QComboBox* list, const QString& text) {
  if (list->findText(text, Qt::MatchExactly) < 0) list->addItem(text);
}

}  // namespace

TParameterMapTable::TParameterMapTable(std::vector<std::string> names,
                                       std::vector<InputName> inputs, QWidget* parent)
    : QTableWidget(static_cast<int>(names.size()), 4, parent),
      names_(std::move(names)),
      inputs_(std::move(inputs)) {
  setObjectName("MapTable");
  setHorizontalHeaderLabels(
      {"Fitted parameter", "Target's table", "Target's component", "Target's row"});
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::NoSelection);
  for (int row = 0; row < rowCount(); ++row) {
    setItem(row, kParameter, ReadOnlyCell(Q(names_[row]), Qt::AlignLeft));
    for (Column column : {kTable, kComponent, kRow}) {
      auto* list = new QComboBox(this);
      list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      setCellWidget(row, column, list);
    }
    connect(combo(row, kTable), &QComboBox::currentIndexChanged, this,
            [this, row] { fillComponents(row); });
    connect(combo(row, kComponent), &QComboBox::currentIndexChanged, this,
            [this, row] { fillRows(row); });
    fillTables(row);
  }
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
}

QComboBox* TParameterMapTable::combo(int row, Column column) const {
  return static_cast<QComboBox*>(cellWidget(row, column));
}

void TParameterMapTable::setOffered(std::vector<OfferedInput> offered) {
  offered_.clear();
  for (OfferedInput& input : offered)
    if (input.unavailable.empty()) offered_.push_back(std::move(input));
  for (int row = 0; row < rowCount(); ++row) {
    fillTables(row);
    prefill(row);
  }
  resizeColumnsToContents();
}

void TParameterMapTable::fillTables(int row) {
  QComboBox* tables = combo(row, kTable);
  const QSignalBlocker quiet(tables);
  tables->clear();
  tables->addItem(kNotMapped);
  for (const OfferedInput& input : offered_)
    AddOnce(tables, Q(input.name.table));
  fillComponents(row);
}

void TParameterMapTable::fillComponents(int row) {
  QComboBox* components = combo(row, kComponent);
  const QSignalBlocker quiet(components);
  components->clear();
  const std::string table = S(combo(row, kTable)->currentText());
  for (const OfferedInput& input : offered_)
    if (input.name.table == table)
      AddOnce(components, input.name.component.empty() ? kNoComponent : Q(input.name.component));
  components->setEnabled(components->count() > 0);
  fillRows(row);
}

void TParameterMapTable::fillRows(int row) {
  QComboBox* rows = combo(row, kRow);
  rows->clear();
  const std::string table = S(combo(row, kTable)->currentText());
  const QString component = combo(row, kComponent)->currentText();
  for (const OfferedInput& input : offered_)
    if (input.name.table == table &&
        (input.name.component.empty() ? component == kNoComponent
                                      : Q(input.name.component) == component)) {
      rows->addItem(Q(input.name.row));
      rows->setItemData(rows->count() - 1, Q(input.hint), Qt::ToolTipRole);
    }
  rows->setEnabled(rows->count() > 0);
}

// The target's input of the parameter's table and row, of the component of
// the same name where there is one.
void TParameterMapTable::prefill(int row) {
  const InputName& fitted = inputs_[row];
  const OfferedInput* chosen = nullptr;
  for (const OfferedInput& input : offered_) {
    if (!NameMatches(input.name.table, fitted.table) || !NameMatches(input.name.row, fitted.row))
      continue;
    if (!chosen || NameMatches(input.name.component, fitted.component)) chosen = &input;
    if (NameMatches(input.name.component, fitted.component)) break;
  }
  if (!chosen) return;  // stays "not mapped"
  combo(row, kTable)->setCurrentText(Q(chosen->name.table));
  if (!chosen->name.component.empty())
    combo(row, kComponent)->setCurrentText(Q(chosen->name.component));
  combo(row, kRow)->setCurrentText(Q(chosen->name.row));
}

bool TParameterMapTable::mapped(int row) const {
  return combo(row, kTable)->currentIndex() > 0 && combo(row, kRow)->count() > 0;
}

std::vector<ParameterMap> TParameterMapTable::maps() const {
  std::vector<ParameterMap> maps;
  for (int row = 0; row < rowCount(); ++row) {
    if (!mapped(row)) continue;
    ParameterMap map;
    map.parameter = names_[row];
    map.table = S(combo(row, kTable)->currentText());
    const QString component = combo(row, kComponent)->currentText();
    if (component != kNoComponent) map.component = S(component);
    map.row = S(combo(row, kRow)->currentText());
    maps.push_back(std::move(map));
  }
  return maps;
}

std::vector<std::string> TParameterMapTable::unmapped() const {
  std::vector<std::string> names;
  for (int row = 0; row < rowCount(); ++row)
    if (!mapped(row)) names.push_back(names_[row]);
  return names;
}

}  // namespace corvane
