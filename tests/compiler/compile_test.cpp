/*
 * Tests CompileModel, which turns a ModelDocument of text cells into a CompiledModel holding the
 * numeric model_t, the initial state vector y and the output options. Each test starts from
 * ValidModel, adds components table by table with AddComponent, and checks counts, field values,
 * equation indices eqx and the dimension dim. The cases fix how layers are numbered: the air is
 * variable 1, then single source layers, double source layers, single sink layers and double sink
 * layers, each layer taking ten variables. Cells that do not convert and failed checks must give
 * no model and a message placing the fault.
 */
#include "compiler/compile.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/model_builder.h"

namespace corvane {
namespace {

// Expects success; on failure value_or gives a default CompiledModel, so the test goes on with
// failed expectations instead of crashing.
CompiledModel Compiled(const ModelDocument& document) {
  CompileResult result = CompileModel(document);
  EXPECT_EQ(result.outcome.status.text(), "OK");
  EXPECT_TRUE(result.compiled.has_value());
  return result.compiled.value_or(CompiledModel{});
}

TEST(Compile, BuildingAndConditionsOnly) {
  ModelDocument document = ValidModel();
  document.airInitial = "2.5";
  CompiledModel compiled = Compiled(document);
  const model_t& model = compiled.model;
  EXPECT_EQ(model.dim, 1);
  EXPECT_EQ(compiled.y, (y_type{2.5}));
  EXPECT_EQ(model.V0, 30);
  EXPECT_EQ(model.Q0, 15);
  EXPECT_EQ(model.nSrcKD() + model.nSrcKD2() + model.nSrc0() + model.nSink2() + model.nDust1() +
                model.nDust2() + model.nAPM1() + model.nAPM2() + model.nAPM3(),
            0);
  // t1 = 100 over Np = 100 points gives dt = 1.
  EXPECT_EQ(model.t1, 100);
  EXPECT_EQ(model.Np, 100);
  EXPECT_EQ(model.dt, 1);
}

TEST(Compile, VoidModelsCompileButAreReported) {
  ModelDocument document = ValidModel();
  document.airInitial = "0";
  // Air starts at 0 and the layer's last cell is 0; the status calls the model void, yet unlike a
  // failed check the model is still produced, with 11 variables: the air plus ten slices.
  AddComponent(document, TableId::KD, Layer("S", "Clean board", "10", "0.01", "1e-8", "Top", "0"));
  CompileResult result = CompileModel(document);
  EXPECT_EQ(result.outcome.status.text(), "The model is void -- it does nothing.");
  ASSERT_TRUE(result.compiled.has_value());
  EXPECT_EQ(result.compiled->model.dim, 11);

  // An empirical source does something even when every concentration is 0.
  ModelDocument ambient = ValidModel();
  ambient.airInitial = "0";
  AddComponent(ambient, TableId::Src0, {"", "Outdoor air", "1", "5", "0.8", "n.a."});
  CompiledModel compiled = Compiled(ambient);
  // An empirical source adds no state variable, so dim stays 1.
  EXPECT_EQ(compiled.model.dim, 1);
  ASSERT_EQ(compiled.model.nSrc0(), 1);
  // The "n.a." cell becomes 1e10 in the third parameter.
  EXPECT_EQ(compiled.model.SRC0[0].p, (std::array<double, 3>{5, 0.8, 1e10}));
}

TEST(Compile, NumberingOfLayersSourcesFirst) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::SK1, Layer("S", "Wall", "40"));
  AddComponent(document, TableId::SK1, Layer("D1/btm", "Board", "12"));
  AddComponent(document, TableId::SK1, Layer("D1/top", "Paint", "12", "0.0001", "1e-8", "Top"));
  AddComponent(document, TableId::KD, Layer("D1/top/E", "Sealant", "8"));
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  AddComponent(document, TableId::KD, Layer("D1/btm", "Subfloor", "8", "0.01", "1e-8", "Bottom"));
  AddComponent(document, TableId::KD, Layer("S", "Carpet"));
  CompiledModel compiled = Compiled(document);
  const model_t& model = compiled.model;

  // Both tables share SRC_KD and SRC_KD2: the KD table gives Floor, Carpet and one pair, the SK1
  // table gives Wall and another pair.
  ASSERT_EQ(model.nSrcKD(), 3);
  ASSERT_EQ(model.nSrcKD2(), 2);
  // Single sources in column order, then the double source, then the sinks.
  EXPECT_EQ(model.SRC_KD[0].name, "Floor");
  // Each layer takes ten variables after the air, so eqx runs 2, 12, 22, and so on, and dim = 1 +
  // 7 × 10 = 71.
  EXPECT_EQ(model.SRC_KD[0].eqx, 2);
  EXPECT_EQ(model.SRC_KD[0].KD_kind, 18);
  EXPECT_EQ(model.SRC_KD[0].col_X, 2);
  EXPECT_EQ(model.SRC_KD[1].name, "Carpet");
  EXPECT_EQ(model.SRC_KD[1].eqx, 12);
  EXPECT_EQ(model.SRC_KD2[0].L_top.eqx, 22);
  EXPECT_EQ(model.SRC_KD2[0].L_top.KD_kind, 42);
  EXPECT_EQ(model.SRC_KD2[0].L_bottom.eqx, 32);
  EXPECT_EQ(model.SRC_KD2[0].L_bottom.KD_kind, 66);
  EXPECT_EQ(model.SRC_KD[2].name, "Wall");
  EXPECT_EQ(model.SRC_KD[2].eqx, 42);
  EXPECT_EQ(model.SRC_KD[2].KD_kind, 20);
  EXPECT_EQ(model.SRC_KD2[1].L_top.name, "Paint");
  EXPECT_EQ(model.SRC_KD2[1].L_top.eqx, 52);
  EXPECT_EQ(model.SRC_KD2[1].L_top.KD_kind, 36);
  EXPECT_EQ(model.SRC_KD2[1].L_bottom.KD_kind, 68);
  EXPECT_EQ(model.dim, 71);
  // Floor's first slice, at eqx 2, starts at y[1] = 100, so y is indexed by eqx minus one.
  EXPECT_EQ(compiled.y[1], 100);
}

TEST(Compile, DoubleLayersInOrderOfTheirPairNumbers) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("D3/btm", "Board 3", "8"));
  AddComponent(document, TableId::KD, Layer("D3/top", "Paint 3", "8"));
  AddComponent(document, TableId::KD, Layer("D1/top", "Paint 1", "6"));
  AddComponent(document, TableId::KD, Layer("D1/btm", "Board 1", "6"));
  CompiledModel compiled = Compiled(document);
  ASSERT_EQ(compiled.model.nSrcKD2(), 2);
  // Pairs are ordered by their number, not by column, and top and bottom are matched whatever
  // their order.
  EXPECT_EQ(compiled.model.SRC_KD2[0].L_top.name, "Paint 1");
  EXPECT_EQ(compiled.model.SRC_KD2[0].L_bottom.name, "Board 1");
  EXPECT_EQ(compiled.model.SRC_KD2[1].L_top.name, "Paint 3");
  // Pair 1 takes eqx 2 to 21, so pair 3 starts at 22.
  EXPECT_EQ(compiled.model.SRC_KD2[1].L_top.eqx, 22);
}

TEST(Compile, LayerFields) {
  ModelDocument document = ValidModel();
  std::vector<std::string> rows = Layer("S", "Vinyl", "20", "0.002", "1e-10", "Both sides");
  // Row 8 is the removal time, set to 0 here; rows 9 to 18 give the ten slices' starting values,
  // which land in y[1] to y[10].
  rows[8] = "0";
  for (int slice = 0; slice < 10; ++slice)
    rows[9 + slice] = std::to_string(slice);
  AddComponent(document, TableId::KD, rows);
  AddComponent(document, TableId::KD, Layer("S", "Hidden", "5", "0.01", "1e-8", "Neither side"));
  CompiledModel compiled = Compiled(document);
  const ss_type& vinyl = compiled.model.SRC_KD[0];
  EXPECT_EQ(vinyl.A0, 20);
  EXPECT_EQ(vinyl.KK, 1000);
  EXPECT_EQ(vinyl.kg, 3.6);
  EXPECT_TRUE(vinyl.Attr.top_exposed && vinyl.Attr.bottom_exposed);
  EXPECT_EQ(vinyl.Attr.SliceMode, 34);
  EXPECT_EQ(vinyl.t_stop, 0);
  EXPECT_EQ(std::vector<double>(compiled.y.begin() + 1, compiled.y.begin() + 11),
            (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  const ss_type& hidden = compiled.model.SRC_KD[1];
  EXPECT_FALSE(hidden.Attr.top_exposed || hidden.Attr.bottom_exposed);
  // Hidden keeps the builder's removal time, which gives t_stop -1 rather than 0.
  EXPECT_EQ(hidden.t_stop, -1);
  // The ten slice widths dLL add up to 0.01, the layer's second number.
  EXPECT_NEAR(std::accumulate(hidden.dLL.begin(), hidden.dLL.begin() + 10, 0.0), 0.01, 1e-15);
}

TEST(Compile, TwentySingleLayersNeedTwoHundredAndOneVariables) {
  ModelDocument document = ValidModel();
  for (int i = 0; i < 10; ++i) {
    AddComponent(document, TableId::KD, Layer("S", "Source " + std::to_string(i)));
    AddComponent(document, TableId::SK1, Layer("S", "Sink " + std::to_string(i)));
  }
  CompiledModel compiled = Compiled(document);
  EXPECT_EQ(compiled.model.dim, 201);
  EXPECT_EQ(compiled.y.size(), 201u);
  // dim is 1 + 20 × 10 = 201; the ten sinks follow the ten sources, so the last layer starts at
  // eqx 2 + 19 × 10 = 192.
  EXPECT_EQ(compiled.model.SRC_KD[19].eqx, 192);
}

TEST(Compile, SinksDustAndParticles) {
  ModelDocument document = ValidModel();
  // A full model name or its letter is accepted: "Langmuir" gives 'L' and "Freundlich" 'F'.
  AddComponent(document, TableId::SK2, {"", "Glass", "Langmuir", "10", "3.6", "0.01", "0"});
  AddComponent(document, TableId::SK2,
               {"", "Fabric", "Freundlich", "5", "0.5", "0.02", "7", "0.8", "1.1"});
  AddComponent(document, TableId::dust1,
               {"", "House dust", "10", "1e10", "1e-12", "3.6", "5", "1.5", "1e6"});
  AddComponent(document, TableId::dust2,
               {"", "Fine", "F", "2", "0.5", "0.02", "5", "1.5", "5e5", "0.8", "1.1"});
  AddComponent(
      document, TableId::APM1,
      {"", "PM2.5", "Constant", "2", "1e9", "5", "1e10", "1e-12", "1.5", "3.6", "0.2", "n.a."});
  AddComponent(document, TableId::APM2,
               {"", "Soot", "L", "Pulse", "1", "5e8", "5", "3.6", "0.001", "1.8", "0.2", "10"});
  AddComponent(document, TableId::APM3,
               {"", "Oil mist", "C", "1", "0.5", "1e8", "3", "1e11", "1e-8", "0.9", "2", "3.6",
                "0.2", "n.a."});
  CompiledModel compiled = Compiled(document);
  const model_t& model = compiled.model;

  EXPECT_EQ(model.Sink_2[0].SinkType, 'L');
  EXPECT_EQ(model.Sink_2[0].eqx, 2);
  EXPECT_EQ(model.Sink_2[1].SinkType, 'F');
  EXPECT_EQ(model.Sink_2[1].eqx, 3);
  EXPECT_EQ(model.Sink_2[1].na, 0.8);
  EXPECT_EQ(model.Sink_2[1].nd, 1.1);
  // Fabric's 7 in its seventh cell is the starting value at y[2], one below its eqx of 3.
  EXPECT_EQ(compiled.y[2], 7);

  const ball_t1& dust = model.dust1[0];
  EXPECT_EQ(dust.nDL, 5);
  // The dust takes one variable per shell: nDL 5 gives eqx 4 to 8, which are y[3] to y[7].
  EXPECT_EQ(dust.eqx, 4);
  for (int shell = 0; shell < 5; ++shell)
    EXPECT_DOUBLE_EQ(compiled.y[3 + shell], 7.5e6);
  EXPECT_EQ(model.dust2[0].eqx, 9);
  EXPECT_DOUBLE_EQ(compiled.y[8], 5 * 4.1888 * 1e-6 * 1.5 * 1e6 / 12.566);
  EXPECT_EQ(model.dust2[0].alpha, 0.8);

  const AirBall_t1& pm = model.APM1[0];
  EXPECT_EQ(pm.nDL, 2);  // dust of the same diameter gets three shells
  // "Constant" gives origin 0 and t_pulse 0 with its last cell n.a.; "Pulse" below gives origin 1
  // and takes t_pulse 10 from its last cell.
  EXPECT_EQ(pm.origin, 0);
  EXPECT_EQ(pm.t_pulse, 0);
  // APM1 takes nDL = 2 variables, eqx 10 and 11, so APM2 sits at 12 and APM3 at 13, which is dim.
  EXPECT_EQ(pm.eqx, 10);
  EXPECT_EQ(model.APM2[0].origin, 1);
  EXPECT_EQ(model.APM2[0].t_pulse, 10);
  EXPECT_EQ(model.APM2[0].eqx, 12);
  EXPECT_EQ(model.APM3[0].eqx, 13);
  // 3 ug/g of whole particle in the film, which holds 7/8 of its volume.
  EXPECT_NEAR(compiled.y[12], 3 * (0.9 + 2.0 / 7) * 1e6, 1e-3);
  EXPECT_EQ(model.dim, 13);
}

TEST(Compile, ConditionsVentilationAndOutputOptions) {
  ModelDocument document = ValidModel();
  document.duration = "2";
  document.timeUnit = 1;
  // Unit 1 turns a duration of 2 into t1 = 2 × 24 = 48, and unit 2 into 2 × 8760 = 17520.
  EXPECT_EQ(Compiled(document).model.t1, 48);
  document.timeUnit = 2;
  CompiledModel years = Compiled(document);
  EXPECT_EQ(years.model.t1, 17520);
  // dt = t1 / Np = 17520 / 100 = 175.2.
  EXPECT_DOUBLE_EQ(years.model.dt, 175.2);

  document.ventilationMode = kVariableVentilation;
  // setCell takes column then row: rows 1 and 2 are the periods 0 to 8 at 2 and 8 to 24 at 0.3.
  document.Grid_NN.setCell(0, 1, "0");
  document.Grid_NN.setCell(1, 1, "8");
  document.Grid_NN.setCell(2, 1, "2");
  document.Grid_NN.setCell(0, 2, "8");
  document.Grid_NN.setCell(1, 2, "24");
  document.Grid_NN.setCell(2, 2, "0.3");
  const NN_type& table = Compiled(document).model.N_Table;
  EXPECT_EQ(table.nCount, 2);
  EXPECT_EQ(table.t2[1], 24);
  EXPECT_EQ(table.Nt[1], 0.3);
  document.ventilationMode = kConstantVentilation;
  EXPECT_EQ(Compiled(document).model.N_Table.nCount, 0);

  // The number before ')' selects the bit, and the repeated 0 sets bit 0 only once.
  document.outputTypes = {"0) Air", "0) Air again", "12) Mass fluxes"};
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "3.6", "0.01", "0"});
  document.outputTypes.push_back("3) Sinks");
  EXPECT_EQ(Compiled(document).outputOptions, OutputOptionSet((1 << 0) | (1 << 3) | (1 << 12)));
}

// One malformed cell: its table, the whole column of cells, the row of the bad cell and a fragment
// the message must contain.
struct BadCell {
  const char* what;
  TableId table;
  std::vector<std::string> rows;
  int row;
  const char* problem;
};

TEST(Compile, CellsThatDoNotConvertAreFaultsWithTheirPlace) {
  std::vector<std::string> layer = Layer("S", "Floor");
  layer[5] = "fast";
  std::vector<std::string> sideways = Layer("S", "Floor");
  sideways[7] = "Sideways";
  const BadCell cases[] = {
      {"diffusion coefficient", TableId::KD, layer, 5, "\"fast\" is not a number"},
      {"exposure", TableId::KD, sideways, 7, "\"Sideways\" is none of"},
      {"release mode",
       TableId::APM1,
       {"", "PM", "Steady", "2", "1e9", "5", "1e10", "1e-12", "1.5", "3.6", "0.2", "n.a."},
       2,
       "neither a constant (C) nor a pulse (P)"},
      {"empty sorption model",
       TableId::dust2,
       {"", "Fine", "", "2", "0.5", "0.02", "5", "1.5", "5e5", "", ""},
       2,
       "the sorption model is empty"},
      {"source type",
       TableId::Src0,
       {"", "Spray", "two", "1", "n.a.", "n.a."},
       2,
       "\"two\" is not a source type number"},
      {"removal time", TableId::SK1,
       [] {
         auto rows = Layer("S", "Wall");
         rows[8] = "never";
         return rows;
       }(),
       8, "\"never\" is not a number"},
  };
  for (const BadCell& c : cases) {
    ModelDocument document = ValidModel();
    // Column 0 of the bad row holds its label, which the message must quote.
    document.table(c.table).grid.setCell(0, c.row, "Row label");
    // AddComponent returns the column the component got, which the expected message and location
    // both use.
    int column = AddComponent(document, c.table, c.rows);
    CompileResult result = CompileModel(document);
    EXPECT_FALSE(result.compiled.has_value()) << c.what;
    const std::string& message = result.outcome.status.text();
    const TableKind& kind = KindOf(c.table);
    // The prefix reads: table title, the component name in quotes, column, row and row label, then
    // the problem.
    EXPECT_TRUE(message.starts_with(std::string(kind.title) + ", \"" + c.rows[1] + "\" (column " +
                                    std::to_string(column) + "), row " + std::to_string(c.row) +
                                    " (Row label): "))
        << c.what << ": " << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(result.outcome.location,
              (FaultLocation{kind.page, kind.subPage, kind.gridName, column, c.row}))
        << c.what;
  }
}

TEST(Compile, FailedChecksProduceNoModel) {
  ModelDocument document = ValidModel();
  document.roomVolume = "0";
  // A failed check, unlike a void model, yields no model at all and the check's message.
  CompileResult result = CompileModel(document);
  EXPECT_EQ(result.outcome.status.text(), "Room volume: Input value must be greater than zero");
  EXPECT_FALSE(result.compiled.has_value());
}

}  // namespace
}  // namespace corvane
