#pragma once

// The maps of a prediction as a table to fill in: a row per fitted parameter
// and, in lists of what the target model offers, the table, the component and
// the row of the target's input that takes its drawn values. Each row is
// prefilled where the target has an input of the parameter's table and row
// (the component may have another name in the target); a parameter left "not
// mapped" keeps the target's own value.

#include <QTableWidget>
#include <string>
#include <vector>

#include "predict/prediction_description.h"
#include "study/offered_inputs.h"

class QComboBox;

namespace corvane {

class TParameterMapTable : public QTableWidget {
  Q_OBJECT

 public:
  enum Column { kParameter, kTable, kComponent, kRow };

  // `names`: the parameters as the fit's estimates.csv names them;
  // `inputs`: the inputs they were fitted to, in the same order.
  TParameterMapTable(std::vector<std::string> names, std::vector<InputName> inputs,
                     QWidget* parent = nullptr);

  // The target's inputs to choose from; every row is prefilled anew.
  void setOffered(std::vector<OfferedInput> offered);
  // The mapped parameters, in the table's order.
  std::vector<ParameterMap> maps() const;
  // The parameters left unmapped.
  std::vector<std::string> unmapped() const;

 private:
  QComboBox* combo(int row, Column column) const;
  void prefill(int row);
  void fillTables(int row);
  void fillComponents(int row);
  void fillRows(int row);
  bool mapped(int row) const;

  std::vector<std::string> names_;
  std::vector<InputName> inputs_;
  std::vector<OfferedInput> offered_;  // the available ones only
};

}  // namespace corvane
