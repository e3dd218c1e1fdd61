/*
 * Converts between one column of a diffusional source or sink table and the fields of its editor,
 * checks those fields on OK, and builds the editor's captions. FieldsFromColumn fills the fields
 * for view/edit. CheckDiffusionalFields tests them against the KD table's row descriptions, and
 * GatherDiffusionalTexts writes them back in column order. The concentration helpers act only on
 * column 1 of Grid_C0.
 */
#include "editors/diffusional_editor.h"

#include "common/number_format.h"
#include "common/text_encoding.h"
#include "document/number_test.h"
#include "document/table_operations.h"
#include "shell/display_mode.h"

namespace corvane {
namespace {

std::string EditName(int index) {
  return "Edit" + std::to_string(index + 1);
}

// A row of the diffusional tables (the sources' and the sinks' are the same).
const RowDescription& LayerRow(int row) {
  return RowsOf(TableId::KD).at(row);
}

// The row that field Edit1 .. Edit6 edits: rows 1 .. 6.
const RowDescription& FieldRow(std::size_t field) {
  return LayerRow(kNameRow + static_cast<int>(field));
}

}  // namespace

DiffusionalFields::DiffusionalFields() {
  // Row 0 holds the headings. Each slice row starts at "0", which FieldsFromColumn keeps for any
  // slice its concentration list does not reach.
  Grid_C0.setCell(0, 0, "Slice ID");
  Grid_C0.setCell(1, 0, "Concentration (ug/m³)");
  for (int slice = 0; slice < kSliceCount; ++slice) {
    Grid_C0.setCell(0, slice + 1, "Slice " + std::to_string(slice));
    Grid_C0.setCell(1, slice + 1, "0");
  }
}

int SidesIndex(std::string_view text) {
  // The substrings are tried in this order and the first match wins: "Bottom" matches "Bott" and
  // gives 1, "Neither side" matches "Nei" and gives 3, and text with none of them gives 0.
  for (auto [part, index] : {std::pair{"Top", 0}, {"Bott", 1}, {"Both", 2}, {"Nei", 3}})
    if (text.find(part) != std::string_view::npos) return index;
  return 0;
}

DiffusionalFields FieldsFromColumn(const std::vector<std::string>& head,
                                   const std::vector<std::string>& concentrations) {
  DiffusionalFields fields;
  // A head shorter than seven items leaves the missing fields empty rather than failing.
  auto item = [&](std::size_t index) { return index < head.size() ? head[index] : std::string(); };
  fields.internalId = item(0);
  for (std::size_t field = 0; field < fields.Edit.size(); ++field)
    fields.Edit[field] = item(field + 1);
  // The sides text and the removal time are read from the end of head, second to last and last; a
  // nine-item head gives rows 7 and 8.
  if (head.size() >= 2) {
    fields.CB_sides = SidesIndex(head[head.size() - 2]);
    fields.Edit_tt = head.back();
    // The removal box is ticked whenever the stored time is anything other than the n.a. text.
    fields.CheckBox1 = fields.Edit_tt != kNotApplicableText;
  }
  for (int slice = 0; slice < kSliceCount && slice < static_cast<int>(concentrations.size());
       ++slice)
    fields.Grid_C0.setCell(1, slice + 1, concentrations[slice]);
  return fields;
}

CheckOutcome CheckDiffusionalFields(const DiffusionalFields& fields, char S_or_N) {
  if (Trim(fields.Edit[0]).empty())
    return FieldFault(S_or_N == 'N' ? "Missing sink name." : "Missing source name.", "Edit1");
  for (std::size_t field = 1; field < fields.Edit.size(); ++field)
    if (Status status = InputCheck(fields.Edit[field], FieldRow(field).demands); !status.ok())
      return FieldFault(status.text(), EditName(field));
  // The below-one pass runs only after every field has passed its input check, so a malformed
  // later field is reported before a coefficient that is too large; text that does not parse
  // counts as 0 here.
  for (std::size_t field = 1; field < fields.Edit.size(); ++field) {
    double value = ParseNumber(Trim(fields.Edit[field])).value_or(0);
    if (FieldRow(field).belowOne && value >= 1)
      return FieldFault("The diffusion coefficient is unrealistically large (" +
                            FormatExponent(value, 4, 2) + ")",
                        EditName(field));
  }
  for (int row = 1; row <= kSliceCount; ++row) {
    // Grid row 1 holds slice 0, so it takes the description at LayerRows::FirstSlice; a fault
    // names the grid row to select in column 1.
    const int demands = LayerRow(LayerRows::FirstSlice + row - 1).demands;
    if (Status status = InputCheck(fields.Grid_C0.cell(1, row), demands); !status.ok())
      return FieldFault("Initial concentrations: " + status.text(), "Grid_C0", row);
  }
  // The removal time is checked only when its box is ticked; when unticked, GatherDiffusionalTexts
  // writes n.a. instead.
  if (fields.CheckBox1)
    if (Status status = InputCheck(fields.Edit_tt, LayerRow(LayerRows::Removal).demands);
        !status.ok())
      return FieldFault(status.text(), "Edit_tt");
  return {};
}

std::vector<std::string> GatherDiffusionalTexts(const DiffusionalFields& fields) {
  std::vector<std::string> texts{fields.internalId};
  texts.insert(texts.end(), fields.Edit.begin(), fields.Edit.end());
  // CB_sides must lie in 0..3, the four entries of kExposedSides.
  texts.push_back(kExposedSides[fields.CB_sides]);
  texts.push_back(fields.CheckBox1 ? fields.Edit_tt : kNotApplicableText);
  for (int row = 1; row <= kSliceCount; ++row)
    texts.push_back(fields.Grid_C0.cell(1, row));
  return texts;
}

void UniformConcentrations(DiffusionalFields& fields) {
  for (int row = 2; row <= kSliceCount; ++row)
    fields.Grid_C0.setCell(1, row, fields.Grid_C0.cell(1, 1));
}

void ClearConcentrations(DiffusionalFields& fields) {
  for (int row = 1; row <= kSliceCount; ++row)
    fields.Grid_C0.setCell(1, row, "");
}

void PasteConcentrations(DiffusionalFields& fields, std::string_view clipboard) {
  ColumnPaste(clipboard, fields.Grid_C0, 1, 1, kSliceCount);
}

DiffusionalCaptions CaptionsFor(char S_or_N, EditorMode mode, const std::string& internalId,
                                int displayMode) {
  std::string kind = S_or_N == 'N' ? "Sink" : "Source";
  DiffusionalCaptions captions;
  captions.caption =
      (mode == EditorMode::ViewEdit ? "View/Edit Diffusional " : "Add New Diffusional ") + kind;
  captions.nameLabel = kind + " name";
  captions.removalLabel = kind + " removal time (h)";
  captions.internalId = "(Internal ID = " + internalId + ")";
  captions.area = "Area (m²)";
  captions.diffusion = "Solid-phase diffusion coef (m²/h)";
  captions.concentrationsPanel = "Initial Concentrations (ug/m³)";
  if (displayMode == kPlainDisplay)
    for (std::string* text : {&captions.area, &captions.diffusion, &captions.concentrationsPanel})
      *text = RemoveSuperscripts(*text);
  return captions;
}

}  // namespace corvane
