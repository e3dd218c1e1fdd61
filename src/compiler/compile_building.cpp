// The building page, the conditions page and the output list. The model checks
// have validated every field these steps convert.
#include "common/text_encoding.h"
#include "compiler/compile_steps.h"
#include "compiler/model_checks.h"
#include "document/number_test.h"
#include "document/table_operations.h"
#include "editors/output_options.h"

namespace corvane {
namespace {

// Indexed by document.timeUnit: 1 hour, 24 hours, or 24 × 365 hours. A duration of 2 with timeUnit
// 1 gives t1 = 48.
constexpr double kHoursPerUnit[] = {1, 24, 24 * 365};

// A blank or unparsable field reads as 0, because these steps rely on the checks having refused
// such fields.
double Number(const std::string& text) {
  return ParseNumber(Trim(text)).value_or(0);
}

}  // namespace

void CompileBuilding(const ModelDocument& document, model_t& model) {
  model.V0 = Number(document.roomVolume);
  model.N0 = Number(document.baseVentilation);
  // The volume flow is volume times air changes: 30 and 0.5 give Q0 = 15.
  model.Q0 = model.V0 * model.N0;
  model.Ach_mode = document.ventilationMode;
  NN_type& table = model.N_Table;
  // The table is cleared first, so constant ventilation leaves it empty with nCount 0.
  table = {};
  if (model.Ach_mode == kConstantVentilation) return;
  const StringGrid& grid = document.Grid_NN;
  // Rows beyond the fixed size of t1 are dropped. Grid row 0 is the header, so entry i reads row i
  // + 1.
  table.nCount = std::min(FilledRowCount(grid), static_cast<int>(table.t1.size()));
  for (int i = 0; i < table.nCount; ++i) {
    table.t1[i] = Number(grid.cell(0, i + 1));
    table.t2[i] = Number(grid.cell(1, i + 1));
    table.Nt[i] = Number(grid.cell(2, i + 1));
  }
}

void CompileConditions(const ModelDocument& document, CompileContext& context) {
  context.compiled.y[0] = Number(document.airInitial);
  model_t& model = context.model();
  model.t1 = Number(document.duration) * kHoursPerUnit[document.timeUnit];
  model.Np = kOutputPointChoices[document.outputPoints];
  // For example, 48 hours over 96 output points gives dt = 0.5.
  model.dt = model.t1 / model.Np;
}

OutputOptionSet CompileOutputOptions(const std::vector<std::string>& outputTypes) {
  OutputOptionSet options;
  for (const std::string& line : outputTypes) {
    int option = OutputOptionNumber(line);
    // An unknown line (negative number) or a number past the set's size is ignored rather than
    // refused.
    if (option >= 0 && option < static_cast<int>(options.size())) options.set(option);
  }
  return options;
}

}  // namespace corvane
