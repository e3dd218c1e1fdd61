// The calculators of the Tools menu: the five unit converters and the episodic
// particle source calculator, each created, shown modally and released by its
// menu handler.
#include <QAction>

#include "calculators/unit_converters.h"
#include "gui/main_form.h"
#include "gui/pulse_form.h"
#include "gui/unit_converter_form.h"

namespace corvane {

void TMainForm::connectCalculators() {
  for (Converter id : kConverters)
    connect(findChild<QAction*>(ConverterKindOf(id).menuName), &QAction::triggered, this,
            [this, id] {
              TUnitConverterForm converter(id, commands_.displayMode(), prompts_, this);
              converter.exec();
            });
  connect(findChild<QAction*>("MI_Pulse"), &QAction::triggered, this, &TMainForm::pulseClick);
}

// The calculator works on its own inputs; only its "Add to model..." writes
// into the document, whose tables are shown again afterwards.
void TMainForm::pulseClick() {
  TPulseForm calculator(commands_.displayMode(), prompts_, &document_, this);
  calculator.exec();
  for (TableId id : calculator.changedTables())
    showTable(id);
}

}  // namespace corvane
