#include "output/write_back.h"

#include <gtest/gtest.h>

#include "compiler/compile.h"
#include "support/model_builder.h"

namespace corvane {
namespace {

// A state whose value tells its variable: variable i holds i * 1.234567.
y_type NumberedState(int dim) {
  y_type y(dim);
  for (int i = 0; i < dim; ++i)
    y[i] = (i + 1) * 1.234567;
  return y;
}

CompiledModel Compile(const ModelDocument& document) {
  CompileResult result = CompileModel(document);
  EXPECT_TRUE(result.compiled.has_value()) << result.outcome.status.text();
  return result.compiled.value_or(CompiledModel{});
}

TEST(WriteBack, SlicesSinksAndAirBecomeTheNewInitialState) {
  ModelDocument document = ValidModel();
  document.duration = "2";
  document.timeUnit = 2;
  document.outputPoints = 5;
  AddComponent(document, TableId::SK1, Layer("S", "Wall"));
  AddComponent(document, TableId::KD, Layer("S", "Floor"));
  AddComponent(document, TableId::SK2, {"", "Glass", "L", "10", "3.6", "0.01", "0"});
  AddComponent(document, TableId::dust2,
               {"", "Fine", "L", "2", "0.5", "0.02", "5", "1.5", "5e5", "", ""});
  CompiledModel compiled = Compile(document);
  ASSERT_TRUE(CanWriteBack(compiled.model));
  y_type y = NumberedState(compiled.model.dim);
  WriteBackState(compiled.model, y, document);

  // The source (variables 2 .. 11) and the sink (12 .. 21), 5 significant digits.
  const StringGrid& sources = document.table(TableId::KD).grid;
  EXPECT_EQ(sources.cell(1, 9), "2.4691E+00");
  EXPECT_EQ(sources.cell(1, 18), "1.3580E+01");
  EXPECT_EQ(document.table(TableId::SK1).grid.cell(1, 9), "1.4815E+01");
  // The surface sink is variable 22, with 4 digits; the dust is not written.
  EXPECT_EQ(document.table(TableId::SK2).grid.cell(1, 6), "2.716E+01");
  EXPECT_EQ(document.table(TableId::dust2).grid.cell(1, 6), "5");
  EXPECT_EQ(document.airInitial, "1.235E+00");
  EXPECT_EQ(document.duration, "100");
  EXPECT_EQ(document.timeUnit, 0);
  EXPECT_EQ(document.outputPoints, 5);
}

TEST(WriteBack, EncapsulatedPairBecomesAnOrdinaryDoubleLayer) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("D1/btm", "Board", "8"));
  std::vector<std::string> top = Layer("D1/top/E", "Sealant", "8");
  top[8] = "240";
  AddComponent(document, TableId::KD, top);
  CompiledModel compiled = Compile(document);
  WriteBackState(compiled.model, NumberedState(compiled.model.dim), document);
  const StringGrid& grid = document.table(TableId::KD).grid;
  EXPECT_EQ(grid.cell(2, 0), "D1/top");
  EXPECT_EQ(grid.cell(2, 8), "n.a.");
  EXPECT_EQ(grid.cell(2, 9), "2.4691E+00");  // the top layer's slices come first
  EXPECT_EQ(grid.cell(1, 9), "1.4815E+01");
  EXPECT_EQ(grid.cell(1, 0), "D1/btm");
}

TEST(WriteBack, ModelsWithoutLayersOrSinksAreNotEligible) {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::dust2,
               {"", "Fine", "L", "2", "0.5", "0.02", "5", "1.5", "5e5", "", ""});
  AddComponent(document, TableId::APM3,
               {"", "Oil mist", "C", "1", "0.5", "1e8", "3", "1e11", "1e-8", "0.9", "2", "3.6",
                "0.2", "n.a."});
  EXPECT_FALSE(CanWriteBack(Compile(document).model));
}

TEST(WriteBack, ConfirmationNamesTheTime) {
  EXPECT_EQ(WriteBackConfirmation(100),
            "Current model has been updated with concentrations at t = 100 (h)");
  EXPECT_EQ(WriteBackConfirmation(17520),
            "Current model has been updated with concentrations "
            "at t = 17520 (h)");
  EXPECT_EQ(WriteBackConfirmation(123456),
            "Current model has been updated with concentrations "
            "at t = 1.2346E5 (h)");
}

}  // namespace
}  // namespace corvane
