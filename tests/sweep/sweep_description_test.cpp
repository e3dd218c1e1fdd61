#include "sweep/sweep_description.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace corvane {
namespace {

const char* kGood = R"(# A sweep over two inputs.
model = "room.svoc"
solver = "bdf"
summarise = ["Air", "Floor/avg"]

[sampling]
method = "latin-hypercube"
variants = 50
seed = 42

[[input]]
table = "Diffusional sources"
component = "Floor"
row = "Diffusion coefficient in material"
distribution = "log-normal"
median = 1e-9
gsd = 3
min = 1e-11
max = 1e-7

[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "list"
values = [0.25, 0.5, 1]
)";

TEST(SweepDescription, ReadsEveryPartOfAGoodFile) {
  SweepDescription d;
  ASSERT_TRUE(ParseSweepDescription(kGood, "/data/sweeps/room.sweep.toml", d).ok());
  EXPECT_EQ(d.model, std::filesystem::path("/data/sweeps/room.svoc"));
  EXPECT_EQ(d.solving.solver, Solver::kBdf);
  EXPECT_EQ(d.summarised, (std::vector<std::string>{"Air", "Floor/avg"}));
  EXPECT_EQ(d.sampling, SamplingMethod::kLatinHypercube);
  EXPECT_EQ(d.variants, 50);
  EXPECT_EQ(d.seed, 42u);
  ASSERT_EQ(d.inputs.size(), 2u);
  EXPECT_EQ(d.inputs[0].line, 11);
  EXPECT_EQ(d.inputs[0].component, "Floor");
  EXPECT_EQ(d.inputs[0].distribution.kind, DistributionKind::kLogNormal);
  EXPECT_EQ(d.inputs[0].distribution.centre, 1e-9);
  EXPECT_EQ(d.inputs[0].distribution.max, 1e-7);
  EXPECT_EQ(d.inputs[1].distribution.values, (std::vector<double>{0.25, 0.5, 1}));
  EXPECT_EQ(InputTitle(d.inputs[0]), "Floor: Diffusion coefficient in material");
  EXPECT_EQ(InputTitle(d.inputs[1]), "Base ventilation rate");
}

// The stiff solver's grid and tolerance reach the variants' command lines; the
// defaults add nothing, so plans made before stay as they were.
TEST(SweepDescription, LayersAndToleranceReachTheVariantsRunOptions) {
  SweepDescription d;
  ASSERT_TRUE(ParseSweepDescription(kGood, "s.toml", d).ok());
  EXPECT_EQ(RunArguments(d.solving), (std::vector<std::string>{"--solver", "bdf"}));
  std::string text = kGood;
  text.replace(text.find("solver = \"bdf\""), 14, "solver = \"bdf\"\nlayers = 40\nrtol = 1e-10");
  ASSERT_TRUE(ParseSweepDescription(text, "s.toml", d).ok());
  EXPECT_EQ(RunArguments(d.solving),
            (std::vector<std::string>{"--solver", "bdf", "--layers", "40", "--rtol", "1e-10"}));
}

TEST(SweepDescription, AGridHasTheProductOfItsListsAsVariants) {
  const std::string text = R"(model = "m.svoc"
summarise = ["Air"]
[sampling]
method = "grid"
[[input]]
table = "Building"
row = "Room volume"
distribution = "list"
values = [10, 20, 30]
[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "list"
values = [0.5, 1]
)";
  SweepDescription d;
  ASSERT_TRUE(ParseSweepDescription(text, "s.toml", d).ok());
  EXPECT_EQ(d.variants, 6);
}

// Paired lists: variant i takes the i-th value of every list; the lists have
// one length, and nothing else is paired.
TEST(SweepDescription, PairedListsGiveOneVariantPerPosition) {
  const std::string text = R"(model = "m.svoc"
summarise = ["Air"]
[sampling]
method = "paired"
[[input]]
table = "Building"
row = "Room volume"
distribution = "list"
values = [10, 20, 30]
[[input]]
table = "Building"
row = "Base ventilation rate"
distribution = "list"
values = [0.5, 1, 2]
)";
  SweepDescription d;
  ASSERT_TRUE(ParseSweepDescription(text, "s.toml", d).ok());
  EXPECT_EQ(d.sampling, SamplingMethod::kPaired);
  EXPECT_EQ(d.variants, 3);
  EXPECT_EQ(DrawSamples(SamplingPlanOf(d)), (Samples{{10, 0.5}, {20, 1}, {30, 2}}));

  struct Case {
    std::string replaced, by, message;
  };
  const Case cases[] = {
      {"values = [0.5, 1, 2]", "values = [0.5, 1]",
       "line 10: paired lists have one length: this list has 2 values, the first 3"},
      {"distribution = \"list\"\nvalues = [0.5, 1, 2]",
       "distribution = \"uniform\"\nmin = 1\nmax = 2", "line 10: paired sampling takes lists only"},
      {"method = \"paired\"", "method = \"paired\"\nvariants = 3",
       "line 5: paired lists have as many variants as each list has values"},
  };
  for (const Case& c : cases) {
    std::string changed = text;
    changed.replace(changed.find(c.replaced), c.replaced.size(), c.by);
    EXPECT_EQ(ParseSweepDescription(changed, "s.toml", d).text(), c.message);
  }
}

// A grid over lists of the given lengths, one input a list, each list's
// values 1, 2, 3 ...; its [[input]] lines are 5, 10, 15 ...
std::string GridOfLists(const std::vector<int>& lengths) {
  std::string text = "model = \"m.svoc\"\nsummarise = [\"Air\"]\n[sampling]\nmethod = \"grid\"\n";
  for (int length : lengths) {
    text += "[[input]]\ntable = \"Building\"\nrow = \"Room volume\"\ndistribution = \"list\"\n";
    std::string values;
    for (int value = 1; value <= length; ++value)
      values += (values.empty() ? "" : ",") + std::to_string(value);
    text += "values = [" + values + "]\n";
  }
  return text;
}

// The product of the lists is capped as it grows: it neither overflows (two
// lists of 65536 values once gave zero variants) nor draws samples first.
TEST(SweepDescription, AGridOfMoreThanAMillionVariantsIsRefusedAtTheListThatCrossesIt) {
  struct Case {
    std::vector<int> lengths;
    std::string message;  // empty: read, with a million variants
  };
  const Case cases[] = {
      {{1000, 1000}, ""},
      {{65536, 65536}, "line 10: with this list the grid has more than 1000000 variants"},
      {{2, 1000, 1000, 3}, "line 15: with this list the grid has more than 1000000 variants"},
      {{1000001}, "line 5: with this list the grid has more than 1000000 variants"},
  };
  for (const Case& c : cases) {
    SweepDescription d;
    const Status status = ParseSweepDescription(GridOfLists(c.lengths), "s.toml", d);
    if (c.message.empty()) {
      EXPECT_TRUE(status.ok()) << status.text();
      EXPECT_EQ(d.variants, 1000000);
    } else {
      EXPECT_EQ(status.text(), c.message);
    }
  }
}

// Each case replaces one line of the good file and names the line at fault.
struct BadLine {
  std::string replaced;
  std::string by;
  std::string message;  // the expected status text
};

// A case is shown and named by the line it writes.
void PrintTo(const BadLine& bad, std::ostream* os) {
  *os << bad.by;
}

class BadSweepFile : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadSweepFile, IsRefusedWithTheLineAtFault) {
  std::string text = kGood;
  const BadLine& bad = GetParam();
  const auto at = text.find(bad.replaced);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, bad.replaced.size(), bad.by);
  SweepDescription d;
  const Status status = ParseSweepDescription(text, "s.toml", d);
  EXPECT_EQ(status.text(), bad.message);
  EXPECT_TRUE(d.inputs.empty());  // nothing half-read is handed out
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadSweepFile,
    ::testing::Values(
        BadLine{"min = 1e-11", "min = \"small\"", "line 18: \"min\" is not a number"},
        BadLine{"median = 1e-9", "median = -1e-9",
                "line 11: a log-normal \"median\" must be greater than zero"},
        BadLine{"variants = 50", "variants = 0",
                "line 8: zero variants: \"variants\" must be at least 1"},
        BadLine{"values = [0.25, 0.5, 1]", "values = []",
                "line 25: the list has no values: zero variants"},
        BadLine{"gsd = 3", "gsd = 0.5",
                "line 11: \"gsd\" (geometric standard deviation) must exceed 1"},
        BadLine{"distribution = \"list\"", "distribution = \"poisson\"",
                "line 24: unknown distribution \"poisson\" (list, uniform, log-uniform, normal, "
                "log-normal or triangular)"},
        BadLine{"max = 1e-7", "maximum = 1e-7", "line 19: unknown key \"maximum\""},
        BadLine{"solver = \"bdf\"", "solver = \"euler\"",
                "line 3: unknown solver \"euler\": choose rkf45 or bdf"},
        BadLine{"solver = \"bdf\"", "solver = \"bdf\"\nlayers = 15",
                "line 4: the layer resolution \"15\" is none of model, converged or a number "
                "of slices per layer (a multiple of 10 from 10 to 1280)"},
        BadLine{"solver = \"bdf\"", "layers = \"converged\"",
                std::string("line 3: ") + kFinerLayersNeedStiffSolver},
        BadLine{"solver = \"bdf\"", "solver = \"bdf\"\nrtol = 1e-2",
                "line 4: the relative tolerance 0.01 does not lie between 1e-14 and 1e-3, both "
                "excluded"},
        BadLine{"seed = 42", "seed = 42 42",
                "line 9: Error while parsing key-value pair: expected a comment or whitespace, saw "
                "'4'"}),
    [](const testing::TestParamInfo<BadLine>& info) { return test::CaseName(info.param.by); });

TEST(SweepDescription, MissingPartsAreNamed) {
  SweepDescription d;
  EXPECT_EQ(ParseSweepDescription("model = \"m.svoc\"\nsummarise = [\"Air\"]\n", "s", d).text(),
            "line 1: no [[input]]: nothing varies");
  EXPECT_EQ(ParseSweepDescription("summarise = [\"Air\"]\n", "s", d).text(),
            "line 1: \"model\" is missing");
}

}  // namespace
}  // namespace corvane
