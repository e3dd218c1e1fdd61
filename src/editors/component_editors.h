#pragma once

#include <string>

#include "document/table_kinds.h"
#include "editors/column_editor.h"

namespace corvane {

// The column editors of the surface sinks, the two dust types and the three
// airborne particle types, one layout each, by the table they edit.
const ColumnEditorLayout& KaKdLayout();   // TKaKdForm, Grid_SK2
const ColumnEditorLayout& DustLayout();   // TDustForm, Grid_dust1
const ColumnEditorLayout& Dust2Layout();  // TDust2Form, Grid_dust2
const ColumnEditorLayout& APM1Layout();   // TAPM1Form, Grid_APM1
const ColumnEditorLayout& APM2Layout();   // TAPM2Form, Grid_APM2
const ColumnEditorLayout& APM3Layout();   // TAPM3Form, Grid_APM3

// The layout of a table's column editor; nothing for the diffusional tables
// and the empirical sources, which have editors of their own.
const ColumnEditorLayout* ColumnEditorFor(TableId id);

// The help page of the surface sink editor for its picked model.
std::string SorptionHelpPage(const ColumnFields& fields);

}  // namespace corvane
