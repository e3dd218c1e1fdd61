#include "report/inspect_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/number_format.h"
#include "compiler/compile.h"
#include "document/model_file.h"
#include "shell/row_labels.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

const ReportHeader kHeader{"room.svoc", "16/12/2026", "09:30:00"};

std::vector<std::string> Catalogue() {
  std::vector<std::string> lines;
  EXPECT_TRUE(
      LoadOutputCatalogue(std::filesystem::path(CORVANE_DATA) / "int" / "sub1", lines).ok());
  return lines;
}

std::vector<std::string> Report(const ModelDocument& document) {
  CompileResult result = CompileModel(document);
  EXPECT_TRUE(result.outcome.ok()) << result.outcome.status.text();
  std::vector<std::string> lines;
  Status status = InspectReport(*result.compiled, kHeader, Catalogue(), lines);
  EXPECT_TRUE(status.ok()) << status.text();
  return lines;
}

// The lines from the first one equal to `first`, `count` of them.
std::vector<std::string> Block(const std::vector<std::string>& lines, const std::string& first,
                               std::size_t count) {
  auto start = std::find(lines.begin(), lines.end(), first);
  EXPECT_NE(start, lines.end()) << first;
  if (start == lines.end()) return {};
  return {start, start + std::min<std::size_t>(count, lines.end() - start)};
}

TEST(InspectReport, BuildingAndConditionsOnly) {
  ModelDocument document = ValidModel();
  document.outputTypes = {"0) Air"};
  std::vector<std::string> expected = {
      "Compiled SVOC Model: File name = room.svoc",
      "Date: 16/12/2026; Time: 09:30:00",
      "",
      "BUILDING",
      "",
      "Room volume =                      30 (m3)",
      "Base ventilation rate =            0.5 (1/h)",
      "Ventilation mode =                 constant",
      "",
      "",  // sections K and L end with an empty line even without items
      "",
      "SIMULATION CONDITIONS",
      "",
      "Initial concentration in air (gas phase) =  1 (ug/m3)",  // long label: one blank
      "Simulation duration =              100 (h)",
      "Number of output data points =     100",
      "",
      "Output data types:",
      "",
      "     " + Catalogue()[0],
      "",
  };
  EXPECT_EQ(Report(document), expected);
}

TEST(InspectReport, VariableVentilationPeriods) {
  ModelDocument document = ValidModel();
  document.ventilationMode = kVariableVentilation;
  for (auto [row, cells] :
       {std::pair{1, std::array{"0", "8", "2"}}, std::pair{2, std::array{"8", "12345", "0.00005"}}})
    for (int column = 0; column < 3; ++column)
      document.Grid_NN.setCell(column, row, cells[column]);
  EXPECT_EQ(Block(Report(document), "Ventilation mode =                 variable", 3),
            (std::vector<std::string>{"Ventilation mode =                 variable",
                                      "     ach = 2      (between 0 and 8 h)",
                                      "     ach = 5E-05  (between 8 and 1.235E04 h)"}));
}

TEST(InspectReport, LayerBlockWithRefinedSlices) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor", "20", "0.01", "1e-10", "Top", "5"));
  AddComponent(document, TableId::KD, Layer("S", "Rug", "4"));
  std::vector<std::string> sink = Layer("S", "Wall", "40");
  sink[8] = "0";
  AddComponent(document, TableId::SK1, sink);
  std::vector<std::string> lines = Report(document);

  std::vector<std::string> block = Block(lines, "SINGLE-LAYER SOURCES (DIFFUSIONAL)", 28);
  ASSERT_EQ(block.size(), 28u);
  EXPECT_EQ(std::vector<std::string>(block.begin(), block.begin() + 16),
            (std::vector<std::string>{
                "SINGLE-LAYER SOURCES (DIFFUSIONAL)",
                "",
                "--- (1) ---",
                "Name =                             Floor",
                "Area =                             20 (m2)",
                "Thickness =                        0.01 (m)",
                "Solid-air partition coef. =        1.000E+03 (-)",
                "Solid-phase diffusion coef. =      1.000E-10 (m2/h)",
                "Gas-phase mass transfer coef. =    3.6 (m/h)",
                "Top-side exposed =                 yes",
                "Bottom-side exposed =              no",
                "Source removal time =              n.a.",
                "",
                "State-space slices:",
                "                  Thickness (mm)     Depth (mm)    Init. conc. (ug/m3)",
                "     Slice 0:     0.001              0.0005        5.000E+00",
            }));
  // Slice 1 of a 10 mm layer in refined slicing: d = 9.999 mm / 511.
  double d = 9.999 / 511;
  auto padded = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  std::string thickness = FormatGeneral(d, 4, 2), depth = FormatGeneral(0.001 + d / 2, 4, 2);
  EXPECT_EQ(block[16],
            "     Slice 1:     " + padded(thickness, 19) + padded(depth, 14) + "5.000E+00");
  EXPECT_EQ(block[24].substr(0, 37),
            "     Slice 9:     " + padded(FormatGeneral(256 * d, 4, 2), 19));
  EXPECT_EQ(block[26], "--- (2) ---");

  // The sink is item 1 of its own section; removal time 0 shows as n.a.
  std::vector<std::string> sinks = Block(lines, "SINGLE-LAYER SINK (DIFFUSIONAL)", 12);
  EXPECT_EQ(sinks[2], "--- (1) ---");
  EXPECT_EQ(sinks[11], "Source removal time =              n.a.");
}

TEST(InspectReport, EverySectionInOrder) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  AddComponent(document, TableId::KD, Layer("D1/top/E", "Sealant", "8"));
  AddComponent(document, TableId::KD, Layer("D1/btm", "Board", "8"));
  AddComponent(document, TableId::Src0, {"", "Outdoor", "1", "5", "0.8", "n.a."});
  AddComponent(document, TableId::Src0, {"", "Spray", "2", "100", "n.a.", "n.a."});
  AddComponent(document, TableId::Src0, {"", "Pool", "6", "0.5", "3.6", "20"});
  AddComponent(document, TableId::SK1, Layer("S", "Wall"));
  AddComponent(document, TableId::SK1, Layer("D1/top", "Paint", "30"));
  AddComponent(document, TableId::SK1, Layer("D1/btm", "Plaster", "30"));
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "3.6", "0.01", "2"});
  AddComponent(document, TableId::SK2, {"", "Cloth", "F", "5", "0.5", "0.02", "0", "0.8", "1.1"});
  AddComponent(document, TableId::dust1,
               {"", "House dust", "2", "1e10", "1e-12", "3.6", "5", "1.5", "1e6"});
  AddComponent(document, TableId::dust2,
               {"", "Fine", "F", "2", "0.5", "0.02", "5", "1.5", "5e5", "0.8", "1.1"});
  AddComponent(document, TableId::APM1,
               {"", "Smoke", "P", "0.2", "1e9", "5", "1e10", "1e-12", "1.5", "3.6", "0.2", "2"});
  AddComponent(document, TableId::APM2,
               {"", "Soot", "L", "C", "1", "5e8", "5", "3.6", "0.001", "1.8", "0.2", "n.a."});
  AddComponent(
      document, TableId::APM3,
      {"", "Oil mist", "P", "1", "0.5", "1e8", "3", "1e11", "1e-8", "0.9", "2", "3.6", "0.2", "6"});
  document.outputTypes = {"0) a", "3) b", "12) c"};
  std::vector<std::string> lines = Report(document);

  const std::vector<std::string> headings = {
      "BUILDING",
      "SINGLE-LAYER SOURCES (DIFFUSIONAL)",
      "DOUBLE-LAYER, DIFFUSIONAL SOURCE",
      "NON-DIFFUSIONAL SOURCES (EMPIRICAL SOURCE MODELS)",
      "SINGLE-LAYER SINK (DIFFUSIONAL)",
      "DOUBLE-LAYER, DIFFUSIONAL SINK",
      "SURFACE ADSORPTION SINKS",
      "SETTLED DUST (Type I: Porous)",
      "SETTLED DUST (Type II: Surface adsorption)",
      "AIRBORNE PARTICULATE MATTER (Type I: Porous)",
      "AIRBORNE PARTICULATE MATTER (Type II: Surface adsorption)",
      "AIRBORNE PARTICULATE MATTER (Type III: solid core w/ liquid film)",
      "SIMULATION CONDITIONS",
      "Output data types:",
  };
  auto at = lines.begin();
  for (const std::string& heading : headings) {
    at = std::find(at, lines.end(), heading);
    EXPECT_NE(at, lines.end()) << heading << " missing or out of order";
  }

  EXPECT_EQ(Block(lines, "DOUBLE-LAYER, DIFFUSIONAL SOURCE", 5)[3], "TOP LAYER (ENCAPSULANT)");
  EXPECT_EQ(Block(lines, "DOUBLE-LAYER, DIFFUSIONAL SINK", 5)[3], "TOP LAYER");
  EXPECT_EQ(Block(lines, "Source name =                      Spray", 4),
            (std::vector<std::string>{"Source name =                      Spray",
                                      "Source type =                      Constant source (rate)",
                                      "Constant emission rate =           100 (ug/h)",
                                      "Source shut-off time =             1E10 (h)"}));
  EXPECT_EQ(Block(lines, "Source name =                      Pool", 5)[4],
            "Saturation concentration =         20 (ug/m3)");
  EXPECT_EQ(Block(lines, "Sink name =                        Cloth", 7)[6],
            "Beta =                             1.1");

  // Dust type I of 2 micron: three hollow spheres of radii 1, 0.9 and 0.6 micron.
  std::vector<std::string> dust = Block(lines, "Dust name =                        House dust", 15);
  EXPECT_EQ(dust[6], "Initial concentration in dust =    7.5E06 (ug/m3)");
  EXPECT_EQ(dust[7], "Dust density =                     1.5 (g/cm3)");
  EXPECT_EQ(dust[8], "Number of dust particles =         1.00E+06");
  EXPECT_EQ(dust[9], "MSS: Number of hollow spheres =    3");
  EXPECT_EQ(dust[11], "     R[0] =                        1E-06");
  EXPECT_EQ(dust[13], "     R[2] =                        6E-07");

  // A pulsed particle lists its release time right after its source mode.
  std::vector<std::string> smoke = Block(lines, "PM name =                          Smoke", 3);
  EXPECT_EQ(smoke[2], "PM pulse-release time =            2 (h)");
  EXPECT_EQ(Block(lines, "PM name =                          Oil mist", 14)[13],
            "PM pulse-releae time =             6 (h)");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Number concentration (constant) =  5E08 (#/m3)"),
            lines.end());

  // Options 0, 3 and 12 list catalogue lines 0, 5 and 18, then an empty line.
  std::vector<std::string> catalogue = Catalogue();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
            (std::vector<std::string>{"Output data types:", "", "     " + catalogue[0],
                                      "     " + catalogue[5], "     " + catalogue[18], ""}));
  // Fluxes are per square metre of exchanging surface.
  EXPECT_TRUE(catalogue[18].ends_with(", ug/m2/h")) << catalogue[18];
}

// Every demonstration's report ends with its output data types: the heading,
// an empty line, the catalogue line of each chosen option (group headings
// skipped) indented by five blanks, and an empty line; nothing more.
TEST(InspectReport, EveryDemonstrationEndsWithItsOutputDataTypes) {
  constexpr std::size_t kLineOfOption[] = {0, 2, 3, 5, 7, 8, 9, 11, 12, 13, 15, 16, 18};
  const std::vector<std::string> catalogue = Catalogue();
  int demos = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CORVANE_DATA) /
                                                               "work" / "Demos")) {
    if (entry.path().extension() != ".svoc") continue;
    ++demos;
    SCOPED_TRACE(entry.path().filename().string());
    ModelDocument document;
    ASSERT_TRUE(LoadRowLabels(document, std::filesystem::path(CORVANE_DATA) / "int" / "sub1").ok());
    ASSERT_TRUE(ReadModel(entry.path(), document).ok());
    const CompileResult compiled = CompileModel(document);
    ASSERT_TRUE(compiled.outcome.ok()) << compiled.outcome.status.text();
    std::vector<std::string> expected = {"Output data types:", ""};
    for (int n = 0; n <= kMassFluxOption; ++n)
      if (compiled.compiled->outputOptions.test(n))
        expected.push_back("     " + catalogue.at(kLineOfOption[n]));
    expected.push_back("");
    std::vector<std::string> lines;
    ASSERT_TRUE(InspectReport(*compiled.compiled, kHeader, catalogue, lines).ok());
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - expected.size(), lines.end()), expected);
  }
  EXPECT_GE(demos, 5);
}

TEST(InspectReport, OptionsBeyondTheCatalogueAreAClearError) {
  ModelDocument document = ValidModel();
  document.outputTypes = {"0) Air", "12) Mass fluxes"};
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "3.6", "0.01", "0"});
  CompileResult result = CompileModel(document);
  ASSERT_TRUE(result.outcome.ok());
  std::vector<std::string> catalogue = Catalogue();
  catalogue.resize(18);  // a damaged installation: the last line is missing
  std::vector<std::string> lines;
  Status status = InspectReport(*result.compiled, kHeader, catalogue, lines);
  EXPECT_EQ(status.text(),
            "The output catalogue outputOptions.txt has no line 18 for output data type 12. "
            "Re-installation is needed.");
  EXPECT_TRUE(LoadOutputCatalogue("/nonexistent", lines).isIoFailure());

  // A reserved option has no catalogue line: the report says so.
  document.outputTypes = {"0) Air", "13) spare"};
  result = CompileModel(document);
  ASSERT_TRUE(result.outcome.ok()) << result.outcome.status.text();
  EXPECT_EQ(InspectReport(*result.compiled, kHeader, Catalogue(), lines).text(),
            "The output catalogue outputOptions.txt has no line 19 for output data type 13, a "
            "reserved data type that lists nothing.");
}

}  // namespace
}  // namespace corvane
