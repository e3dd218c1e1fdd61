/*
 * Keeps the fixed facts about the nine component tables in one function-local static array, built
 * on the first call, and looks one up by its TableId. The row counts come from the row enums of
 * table_descriptions.h, so adding a row there changes the stored row count here. KindOf finds an
 * entry by its position, so the array must follow the enum's order.
 */
#include "document/table_kinds.h"

#include "document/table_descriptions.h"

namespace corvane {

const std::array<TableKind, kTableCount>& TableKinds() {
  // The entries stand in TableId order because KindOf indexes by the enumerator's value: APM2 is
  // 7, the eighth entry. Only the two diffusional tables store from row 0, where their internal
  // IDs sit; the rest start at the name row.
  static const std::array<TableKind, kTableCount> kinds{{
      {TableId::KD, "Grid_KD", "Diffusional sources", "c_avail_KD", LayerRows::Count, 9,
       "ParamListSrcKD.txt", 1, "Sources(1): Diffusion", 0, 1, 0},
      {TableId::Src0, "Grid_Src0", "Non-diffusional sources", "c_avail_SR2", Src0Rows::Count, 10,
       "ParamListSrc0.txt", 2, "Sources(2): Empirical", 1, 1, 1},
      {TableId::SK1, "Grid_SK1", "Diffusional sinks", "c_avail_SK1", LayerRows::Count, 9,
       "ParamListSnkKD.txt", 3, "Sorption(1): Diffusion", 0, 2, 0},
      {TableId::SK2, "Grid_SK2", "Langmuir/Freundlich sinks", "c_avail_SK2", SinkRows::Count, 9,
       "ParamList_KaKd.txt", 4, "Sorption(2): Langmuir", 1, 2, 1},
      {TableId::dust1, "Grid_dust1", "Settled dust (Type I)", "c_avail_dust1", Dust1Rows::Count, 10,
       "ParamList_dust.txt", 5, "Dust(1): Permeable", 1, 3, 0},
      {TableId::dust2, "Grid_dust2", "Settled dust (Type II)", "c_avail_dust2", Dust2Rows::Count,
       10, "ParamList_dust2.txt", 6, "Dust(2): Langmuir", 1, 3, 1},
      {TableId::APM1, "Grid_APM1", "Airborne PM (Type I)", "c_avail_APM1", APM1Rows::Count, 10,
       "ParamList_APM1.txt", 7, "Airborne PM (1): Permeable", 1, 4, 0},
      {TableId::APM2, "Grid_APM2", "Airborne PM (Type II)", "c_avail_APM2", APM2Rows::Count, 10,
       "ParamList_APM2.txt", 8, "Airborne PM (2): Langmuir)", 1, 4, 1},
      {TableId::APM3, "Grid_APM3", "Airborne PM (Type III)", "c_avail_APM3", APM3Rows::Count, 10,
       "ParamList_APM3.txt", 9, "Airborne PM (3): Liquid film", 1, 4, 2},
  }};
  return kinds;
}

const TableKind& KindOf(TableId id) {
  // The cast turns the enumerator into its array index, e.g. SK2 becomes 3.
  return TableKinds()[static_cast<int>(id)];
}

}  // namespace corvane
