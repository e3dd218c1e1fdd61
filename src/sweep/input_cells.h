#pragma once

// Where a varied input lives in the model document, and how a sampled value
// is written there: a cell of a component table, or a field of the building
// or conditions page.

#include <string>
#include <vector>

#include "common/status.h"
#include "document/model_document.h"
#include "sweep/sweep_description.h"

namespace corvane {

enum class DocumentField { kNone, kRoomVolume, kBaseVentilation, kAirInitial };

struct InputCell {
  DocumentField field = DocumentField::kNone;  // kNone: the table cell below
  TableId table = TableId::KD;
  int column = 0;
  int row = 0;

  bool operator==(const InputCell&) const = default;
};

// Finds each input in the document (with its row labels loaded). A table is
// named by its title ("Diffusional sources"), its page title in the model file
// ("Sources(1): Diffusion") or its grid ("Grid_KD"); "Building" and
// "Conditions" name the fields "Room volume", "Base ventilation rate" and
// "Initial concentration in air". A row is named by its label, with or
// without the unit in parentheses; letter case does not matter. An input named
// twice, in any of these ways, is refused: only one of its values would reach
// the model. A fault names the input's line.
Status FindInputCells(const ModelDocument& document, const std::vector<VariedInput>& inputs,
                      std::vector<InputCell>& cells);

// The value as the shortest text that reads back as the same number.
std::string ValueText(double value);

void WriteValue(ModelDocument& document, const InputCell& cell, double value);

}  // namespace corvane
