#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "calculators/pulse_schedule.h"
#include "session/session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace corvane {

class Prompts;

// The episodic particle source calculator and, beside it, "Add to
// model...", which turns the schedule into airborne-particle classes of the
// model in the session (only when one is given).
class TPulseForm : public QDialog {
  Q_OBJECT

 public:
  TPulseForm(int displayMode, Prompts& prompts, Session* session = nullptr,
             QWidget* parent = nullptr);

  // The text of the last check: "OK" or the message shown.
  const std::string& eStr() const { return eStr_; }
  // The tables "Add to model..." added columns to (for the caller to show).
  const std::vector<TableId>& changedTables() const { return changedTables_; }

 private:
  void BT_calcClick();
  void BitBtn3Click();
  void addToModelClick();

  int displayMode_;
  Prompts& prompts_;
  Session* session_;
  std::string eStr_ = "OK";
  std::optional<PulseSchedule> schedule_;
  StringGrid grid_;
  std::vector<TableId> changedTables_;

  std::array<QLineEdit*, 5> Edit_;
  QComboBox* ComboBox1_;
  QLabel* Label7_;
  QTableWidget* StringGrid1_;
};

}  // namespace corvane
