// Layout, headers, rows and number formats of the concentration table.

#include "output/concentration_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test_models.h"

namespace corvane {
namespace {

OutputOptionSet Options(std::initializer_list<int> bits) {
  OutputOptionSet options;
  for (int bit : bits)
    options.set(bit);
  return options;
}

std::vector<std::string> Row(const StringGrid& table, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < table.columnCount(); ++c)
    cells.push_back(table.cell(c, row));
  return cells;
}

TEST(ConcentrationTable, AirAloneHasTwoColumnsAndARowPerOutputTime) {
  CompiledModel c = test::Room(30, 0.5, 0, 100, 100);
  StringGrid table(1, 1);
  int next = -1;
  LayoutConcentrationTable(c.model, Options({0}), table, next);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(table.rowCount(), 108);
  EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"time", "Air"}));
  EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"(h)", "(ug/m3)"}));
  for (int k = 0; k <= 100; ++k)
    WriteConcentrationRow({k == 0 ? 0.0 : 123.456}, c.model, Options({0}), next, table, k * 0.5);
  EXPECT_EQ(next, 102);
  EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"0.000", "0.0000E+00"}));
  EXPECT_EQ(Row(table, 3), (std::vector<std::string>{"0.500", "1.2346E+02"}));
  EXPECT_EQ(Row(table, 102), (std::vector<std::string>{"50.000", "1.2346E+02"}));
  EXPECT_TRUE(table.cell(0, 103).empty());
}

TEST(ConcentrationTable, SliceColumnsAreDescribedInTheLastFourRows) {
  CompiledModel c = test::Room(30, 0.5, 0, 10, 10);
  test::AddSingleLayer(c, {.name = "Floor", .L0 = 0.002});
  test::AddDoubleLayer(c, {.name = "Paint", .L0 = 0.0001}, {.name = "Board", .L0 = 0.01});
  StringGrid table(1, 1);
  int next = 0;
  LayoutConcentrationTable(c.model, Options({1}), table, next);
  ASSERT_EQ(table.rowCount(), 25);
  ASSERT_EQ(table.columnCount(), 31);
  EXPECT_EQ(table.cell(1, 0), "Floor-L0");
  EXPECT_EQ(table.cell(10, 0), "Floor-L9");
  EXPECT_EQ(table.cell(11, 0), "Paint/top-L0");
  EXPECT_EQ(table.cell(21, 0), "Board/btm-L0");
  EXPECT_EQ(table.cell(30, 1), "(ug/m3)");
  EXPECT_EQ(Row(table, 21)[0], "Name");
  EXPECT_EQ(Row(table, 24)[0], "Depth (mm)");
  // Floor slice 0 is 1 micron at the top face; slice 1 is (2 mm - 1 um)/9.
  EXPECT_EQ(table.cell(1, 21), "Floor");
  EXPECT_EQ(table.cell(1, 22), "layer 0");
  EXPECT_EQ(table.cell(1, 23), "0.001");
  EXPECT_EQ(table.cell(1, 24), "0.0005");
  EXPECT_EQ(table.cell(2, 22), "layer 1");
  EXPECT_EQ(table.cell(2, 23), "0.2221");
  EXPECT_EQ(table.cell(2, 24), "0.1121");  // 0.001 + 0.2221/2
  EXPECT_EQ(table.cell(30, 21), "Board");
  EXPECT_EQ(table.cell(30, 22), "layer 9");

  // Values follow the same columns: slice k of the double layer's bottom.
  y_type y(c.model.dim, 0.0);
  y[c.model.SRC_KD2[0].L_bottom.eqx - 1 + 9] = 0.001234567;
  WriteConcentrationRow(y, c.model, Options({1}), next, table, 0);
  EXPECT_EQ(table.cell(30, 2), "1.235E-03");
  EXPECT_EQ(table.cell(29, 2), "0.000E+00");
}

TEST(ConcentrationTable, EveryOptionInOrderOfBitsAndComponents) {
  CompiledModel c = test::Room(30, 0.5, 0, 10, 20);
  test::AddSingleLayer(c, {.name = "Floor"});
  test::AddDoubleLayer(c, {.name = "Paint"}, {.name = "Board"});
  test::AddSink(c, 'L', 1, 1, 1).name = "Glass";
  test::AddDust1(c, 2, 1e6).name = "Coarse";
  test::AddDust2(c, 'L', 2, 1e6, 1, 1).name = "Fine";
  test::AddAirborne1(c, 2, 1e6).name = "Soot";
  test::AddAirborne2(c, 'L', 2, 1e6, 1, 1).name = "Ash";
  test::AddAirborne3(c, 2, 1, 1e6).name = "Oil";
  StringGrid table(1, 1);
  int next = 0;
  LayoutConcentrationTable(c.model, Options({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), table, next);
  EXPECT_EQ(table.rowCount(), 28);
  const std::vector<std::string> headers = {"time",
                                            "Air",
                                            "Floor/avg",
                                            "Paint(top)/avg",
                                            "Board(btm)/avg",
                                            "Sink/Glass",
                                            "Dust/Coarse",
                                            "Dust/Fine",
                                            "Dust/avg",
                                            "Dust/Coarse/0",
                                            "Dust/Coarse/1",
                                            "Dust/Coarse/2",
                                            "PM/Soot",
                                            "PM/Ash",
                                            "PM/Oil",
                                            "PM-phase in air",
                                            "PM-phase in air",
                                            "Total PM#",
                                            "Total PM mass"};
  EXPECT_EQ(Row(table, 0), headers);
  EXPECT_EQ(Row(table, 1)[17], "#/m3");
  EXPECT_EQ(Row(table, 1)[16], "(ug/m3)");
  EXPECT_EQ(Row(table, 1)[15], "(ug/g)");
  EXPECT_TRUE(table.cell(0, table.rowCount() - 1).empty());  // no slice description

  y_type y(c.model.dim, 0.0);
  WriteConcentrationRow(y, c.model, Options({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), next, table, 1);
  EXPECT_EQ(table.cell(17, 2), "3.000E+06");       // three classes of 1e6 per m3
  EXPECT_EQ(table.cell(18, 2).substr(5), "E+01");  // about 12.7 ug/m3 of particles
  for (std::size_t col = 1; col < headers.size(); ++col)
    EXPECT_FALSE(table.cell(col, 2).empty()) << headers[col];
}

TEST(ConcentrationTable, ParticleTotalsNeedAirborneParticles) {
  CompiledModel c = test::Room(30, 0.5, 0);
  StringGrid table(1, 1);
  int next = 0;
  LayoutConcentrationTable(c.model, Options({0, 5, 8, 9, 10, 11}), table, next);
  EXPECT_EQ(table.columnCount(), 2);
  EXPECT_FALSE(HasConcentrationOutput(Options({12})));
  EXPECT_TRUE(HasConcentrationOutput(Options({11, 12})));
}

}  // namespace
}  // namespace corvane
