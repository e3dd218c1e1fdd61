// The Tools menu: the five unit converters, the episodic particle source
// calculator, parameter sweeps and fits to measurements, each window created, shown modally and
// released by its menu handler.
#include <QAction>

#include "calculators/unit_converters.h"
#include "gui/fit_form.h"
#include "gui/main_form.h"
#include "gui/pulse_form.h"
#include "gui/sweep_form.h"
#include "gui/unit_converter_form.h"

namespace corvane {

void TMainForm::connectCalculators() {
  for (Converter id : kConverters)
    connect(findChild<QAction*>(ConverterKindOf(id).menuName), &QAction::triggered, this,
            [this, id] {
              TUnitConverterForm converter(id, session_.displayMode(), prompts_, this);
              converter.exec();
            });
  connect(findChild<QAction*>("MI_Pulse"), &QAction::triggered, this, &TMainForm::pulseClick);
  connect(findChild<QAction*>("MI_Sweep"), &QAction::triggered, this, &TMainForm::sweepClick);
  connect(findChild<QAction*>("MI_Fit"), &QAction::triggered, this, &TMainForm::fitClick);
}

// The calculator works on its own inputs; only its "Add to model..." writes
// into the document, whose tables are shown again afterwards.
void TMainForm::pulseClick() {
  TPulseForm calculator(session_.displayMode(), prompts_, &session_, this);
  calculator.exec();
  for (TableId id : calculator.changedTables())
    showTable(id);
}

// A sweep works on a sweep description and the models it names, not on the
// model in the window, which stays as it is.
void TMainForm::sweepClick() {
  const std::optional<std::filesystem::path> sweepFile =
      prompts_.chooseSweepToOpen(session_.workFolder());
  if (!sweepFile) return;
  TSweepForm sweep(*sweepFile, {session_.labelSet(), session_.folders().program / "corvane-cli"},
                   prompts_, this);
  sweep.exec();
}

// A fit runs the model its description names; only "Apply to model" writes
// into the model in the window, whose pages are shown again afterwards.
void TMainForm::fitClick() {
  const std::optional<std::filesystem::path> fitFile =
      prompts_.chooseFitToOpen(session_.workFolder());
  if (!fitFile) return;
  FitModel model;
  if (Status status = TFitForm::Open(*fitFile, session_.labelSet(), model); !status.ok()) {
    prompts_.showError(status.text());
    return;
  }
  TFitForm fit(std::move(model), prompts_, session_, this);
  fit.exec();
  if (fit.applied()) showDocument();
}

}  // namespace corvane
