// The mass-flux table: layout and the sign and switching of every flux.

#include "output/flux_table.h"

#include <gtest/gtest.h>

#include "engine/test_models.h"
#include "output/mass_fluxes.h"
#include "output/output_row_builder.h"
#include "output/output_tables.h"

namespace corvane {
namespace {

TEST(FluxTable, OneNamedColumnPerComponentAndAnEmptyLastOne) {
  CompiledModel c = test::Room(30, 0.5, 0, 10, 10);
  test::AddSingleLayer(c, {.name = "Floor"});
  test::AddDoubleLayer(c, {.name = "Paint"}, {.name = "Board"});
  test::AddSink(c, 'L', 1, 1, 1).name = "Glass";
  test::AddDust1(c, 2, 1e6).name = "Coarse";
  test::AddAirborne3(c, 2, 1, 1e6).name = "Oil";
  StringGrid table(1, 1);
  int next = 0;
  LayoutFluxTable(c.model, table, next);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(table.rowCount(), 22);
  ASSERT_EQ(table.columnCount(), 7);
  const char* names[] = {"time", "Floor", "Paint", "Glass", "Coarse", "Oil", ""};
  for (int col = 0; col < 7; ++col) {
    EXPECT_EQ(table.cell(col, 0), names[col]);
    EXPECT_EQ(table.cell(col, 1), col == 0 ? "(h)" : col == 6 ? "" : "(ug/m2/h)");
  }
  WriteFluxRow(c.y, c.model, table, next, 100);
  EXPECT_EQ(next, 2);
  EXPECT_EQ(table.cell(0, 2), "1.000E+02");
  EXPECT_EQ(table.cell(6, 2), "");

  c.model.Np = 100;
  LayoutFluxTable(c.model, table, next);
  EXPECT_EQ(table.rowCount(), 103);
}

TEST(FluxTable, LayerFluxesLeaveTheLayerPositiveAndStopAtRemoval) {
  CompiledModel c = test::Room(30, 0.5, 2);
  ss_type& layer = test::AddSingleLayer(c, {.KK = 1e6, .top = true, .bottom = true, .C0 = 2e6});
  EXPECT_NEAR(SingleLayerFlux(layer, c.y, 0), 0, 1e-12);  // in equilibrium on both faces
  c.y[layer.eqx - 1] = 3e6;
  const double h = 1 / (1 / layer.kg + layer.dLL[0] / (2 * layer.DD * layer.KK));
  EXPECT_NEAR(SingleLayerFlux(layer, c.y, 0), h * (3 - 2), 1e-12);
  layer.t_stop = 5;
  EXPECT_GT(SingleLayerFlux(layer, c.y, 5), 0);
  EXPECT_EQ(SingleLayerFlux(layer, c.y, 5.01), 0);
}

TEST(FluxTable, EncapsulatedPairShowsItsBottomLayerThenItsEncapsulant) {
  CompiledModel c = test::Room(30, 0.5, 0);
  x2_type& pair = test::AddDoubleLayer(c, {.name = "Sealant", .KK = 1e6, .top = true, .C0 = 0},
                                       {.name = "Board", .KK = 1e6, .top = true, .C0 = 1e6}, true);
  pair.L_top.t_stop = 100;
  // Before: the board's own top face, at 1 ug/m3 in equilibrium; after: the
  // sealant's top face, empty.
  EXPECT_GT(DoubleLayerFlux(pair, c.y, 99), 0);
  EXPECT_EQ(DoubleLayerFlux(pair, c.y, 100), 0);
  c.y[pair.L_top.eqx - 1] = 2e6;
  EXPECT_GT(DoubleLayerFlux(pair, c.y, 100), 0);
}

TEST(FluxTable, UptakeIsNegative) {
  CompiledModel c = test::Room(30, 0.5, 2);
  const sink2_t sink = test::AddSink(c, 'L', 10, 0.5, 0.05);
  EXPECT_DOUBLE_EQ(SurfaceSinkFlux(sink, c.y), -1);
  const ball_t1 dust = test::AddDust1(c, 10, 1e6);
  EXPECT_LT(DustFlux(dust, c.y), 0);
  const ball_t2 freundlich = test::AddDust2(c, 'F', 10, 1e6, 1, 1, -1, 0.5, 0.5);
  EXPECT_DOUBLE_EQ(DustFlux(freundlich, c.y), -std::sqrt(2.0));  // guarded here
  const AirBall_t1 pulse = test::AddAirborne1(c, 2, 1e6, 1, 24);
  EXPECT_EQ(AirborneFlux(pulse, c.y, 0.5, 12), 0);
  EXPECT_LT(AirborneFlux(pulse, c.y, 0.5, 24), 0);
}

TEST(FluxTable, MassFluxOptionAloneFillsOnlyThisTable) {
  CompiledModel c = test::Room(30, 0.5, 2, 10, 10);
  test::AddSink(c, 'L', 10, 0.5, 0.05);
  OutputTables tables;
  tables.Layout(c.model, OutputOptionSet().set(kMassFluxOption));
  tables.Receive(OutputRowBuilder(c.model, tables.options).Build(c.y, 0));
  EXPECT_FALSE(tables.hasConcentration());
  EXPECT_TRUE(tables.concentration.cell(0, 0).empty());
  EXPECT_EQ(tables.flux.cell(1, 2), "-1.000E+00");
}

}  // namespace
}  // namespace corvane
