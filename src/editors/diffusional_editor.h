#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/fault_location.h"
#include "document/string_grid.h"
#include "editors/editor_exchange.h"

namespace corvane {

inline constexpr std::array<const char*, 4> kExposedSides{"Top", "Bottom", "Both sides",
                                                          "Neither side"};
inline constexpr int kSliceCount = kLayerSlices;

// The fields of the diffusional source and sink editor (TAddSrcForm), as texts.
struct DiffusionalFields {
  DiffusionalFields();

  std::string internalId = "S";
  // Edit1 .. Edit6: name, area, thickness, partition coefficient, diffusion
  // coefficient, mass-transfer coefficient.
  std::array<std::string, 6> Edit;
  int CB_sides = 0;  // index into kExposedSides
  bool CheckBox1 = false;
  std::string Edit_tt = kNotApplicableText;
  // Slice headers in column 0, concentrations of slices 0 .. 9 in rows 1 .. 10
  // of column 1.
  StringGrid Grid_C0{2, kSliceCount + 1};
};

// The fields filled from the two lists of a column in view/edit mode: rows 0 to
// 8, and the concentration rows.
DiffusionalFields FieldsFromColumn(const std::vector<std::string>& head,
                                   const std::vector<std::string>& concentrations);

// The side list entry that a row-7 text selects (by substring; "Top" when none).
int SidesIndex(std::string_view text);

// The checks of OK, in order; the first fault with the field to focus ("Edit1"
// .. "Edit6", "Edit_tt", or "Grid_C0" with its row).
CheckOutcome CheckDiffusionalFields(const DiffusionalFields& fields, char S_or_N);

// The nineteen texts of an accepted editor, row 0 first.
std::vector<std::string> GatherDiffusionalTexts(const DiffusionalFields& fields);

// Uniform: slice 0's text into the nine other slices. Clear: every slice empty.
// Paste: the lines of a clipboard text into the slices from slice 0 down.
void UniformConcentrations(DiffusionalFields& fields);
void ClearConcentrations(DiffusionalFields& fields);
void PasteConcentrations(DiffusionalFields& fields, std::string_view clipboard);

// The captions of the editor that depend on its kind, mode and display mode.
struct DiffusionalCaptions {
  std::string caption;
  std::string nameLabel;     // Label1
  std::string removalLabel;  // CheckBox1
  std::string internalId;    // Label9
  std::string area;
  std::string diffusion;
  std::string concentrationsPanel;
};
DiffusionalCaptions CaptionsFor(char S_or_N, EditorMode mode, const std::string& internalId,
                                int displayMode);

}  // namespace corvane
