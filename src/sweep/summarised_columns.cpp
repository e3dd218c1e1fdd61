#include "sweep/summarised_columns.h"

#include <algorithm>

#include "output/full_precision_csv.h"
#include "output/output_row_builder.h"

namespace corvane {

bool HeaderMatches(const std::string& header, const std::string& wanted) {
  return header == wanted || ColumnOfHeader(header).name == wanted;
}

Status CheckSummarisedColumns(const CompiledModel& model,
                              const std::vector<std::string>& summarised, int line) {
  const OutputRowBuilder tables(model.model, model.outputOptions);
  std::vector<std::string> headers;
  for (const auto* columns : {&tables.concentrationColumns(), &tables.fluxColumns()})
    for (const OutputColumn& column : *columns)
      headers.push_back(ColumnHeader(column));
  for (const std::string& wanted : summarised) {
    if (std::any_of(headers.begin(), headers.end(),
                    [&](const std::string& header) { return HeaderMatches(header, wanted); }))
      continue;
    std::string known;
    for (const std::string& header : headers)
      known += (known.empty() ? "" : ", ") + header;
    return Status::Fault("line " + std::to_string(line) + ": the model's output has no column \"" +
                         wanted + "\" (its columns: " + (known.empty() ? "none" : known) + ")");
  }
  return Status::Ok();
}

}  // namespace corvane
