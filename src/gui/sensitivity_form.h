#pragma once

// The window's forward sensitivities of the open model: the user checks some
// of its numeric inputs (a component's row, the room volume, the base
// ventilation rate, the initial concentration in air), and one run of the
// stiff solver with their sensitivity equations, on a worker thread with a
// progress bar and Stop, gives every output's coefficients over time. An
// output column is plotted as d ln y / d ln p (or dy/dp), a curve per input;
// "Save..." writes the command line's three files into a folder. The window
// is not modal: the model may be edited meanwhile, and Run takes it as it
// stands then.

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "gui/background_job.h"
#include "output/series_recorder.h"
#include "sensitivity/sensitivity_study.h"
#include "study/input_cells.h"
#include "study/offered_inputs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvane {

class Prompts;
class Session;
class TPlotView;
struct StiffRunSettings;

// How a study is run: StudySensitivities, or a caller's own around it (a
// test's, to hold a run where it can be stopped).
using SensitivityRunner = std::function<Status(
    const ModelDocument&, const std::vector<InputName>&, const SolverSettings&,
    const std::atomic<bool>&, const std::function<void(const RunProgress&)>&, SensitivityStudy&)>;

class TSensitivityForm : public QDialog {
  Q_OBJECT

 public:
  // The study runs the model `session` holds when Run is pressed, with the
  // stiff solver's `settings` (kept by the main window's Simulate menu).
  TSensitivityForm(Session& session, const StiffRunSettings& settings, Prompts& prompts,
                   QWidget* parent = nullptr);
  ~TSensitivityForm() override;

  void setRunner(SensitivityRunner runner) { runner_ = std::move(runner); }

  bool running() const { return job_->running(); }
  bool hasResult() const { return hasResult_; }
  const SensitivityStudy& study() const { return study_; }

  // Checks or unchecks the listed input of that table, component and row
  // (as the list shows them); false when the list has no such input.
  bool setInputChecked(const InputName& name, bool checked);
  std::vector<InputName> checkedInputs() const;
  // Plots the output column at `index` of the chooser.
  void showOutput(int index);

  // The open model changed: the list follows it, keeping its ticks.
  void modelChanged();
  // The stiff solver's settings changed in the main window.
  void solverSettingsChanged();

 protected:
  void reject() override;

 private:
  QWidget* newInputsPanel();
  QWidget* newResultsPanel();
  void fillInputs();
  void filterInputs(const QString& text);
  void countChecked();
  void runClick();
  void showProgress(const RunProgress& progress);
  void studyFinished();
  void showFault(const QString& text);
  void fillOutputChoice();
  void stopClick();
  void saveClick();
  void setRunning(bool running);
  void showStatus(const QString& text, bool fault = false);
  void showModelLine();

  Session& session_;
  const StiffRunSettings& settings_;
  Prompts& prompts_;
  BackgroundJob* job_;
  SensitivityRunner runner_ = StudySensitivities;
  SensitivityStudy study_;
  Status studyStatus_ = Status::Ok();
  bool hasResult_ = false;
  std::uint64_t studiedRevision_ = 0;
  std::vector<OfferedInput> offered_;
  SeriesRecorder shown_;  // the plotted output's coefficients, a column per input
  QElapsedTimer clock_;
  QLabel* model_;
  QLabel* solver_;
  QLineEdit* filter_;
  QTreeWidget* inputs_;
  QLabel* checkedCount_;
  QComboBox* output_;
  QComboBox* kind_;
  TPlotView* plot_;
  QProgressBar* progress_;
  QLabel* status_;
  QPushButton* run_;
  QPushButton* stopButton_;
  QPushButton* save_;
};

}  // namespace corvane
