// Solver settings read from text: every setting, the combinations that do not
// go together, the option texts that read back as the same settings, and
// numbers read the same under a locale with a decimal comma.
#include "run/solver_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "common/number_format.h"
#include "compiler/layer_resolution.h"

namespace corvane {
namespace {

// Builds the four option texts in the order solver, speed, rtol, layers; a null pointer becomes
// std::nullopt, an option not given at all, which is not the same as an empty text.
SolverSettingTexts Texts(const char* solver, const char* speed, const char* rtol,
                         const char* layers) {
  auto given = [](const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
  };
  return {given(solver), given(speed), given(rtol), given(layers)};
}

// The default settings with only the solver switched to bdf; the layer texts "10" and "specified"
// must read back as exactly this, so ten slices per layer counts as the model's own resolution.
SolverSettings Stiff() {
  SolverSettings settings;
  settings.solver = Solver::kBdf;
  return settings;
}

TEST(SolverSettings, GoodTextsReadBackFromTheirOptions) {
  struct Case {
    SolverSettingTexts texts;
    SolverSettings expected;
  };
  // The all-null texts must give the default SolverSettings{}, and the rkf45 case still expects
  // kBdfRelativeTolerance, so an untouched tolerance keeps its default whichever solver is chosen.
  const Case cases[] = {
      {Texts(nullptr, nullptr, nullptr, nullptr), {}},
      {Texts("rkf45", "very-slow", nullptr, "model"),
       {Solver::kRkf45, SpeedChoice::kVerySlow, kBdfRelativeTolerance, LayerResolution{}}},
      {Texts("bdf", "auto", "1e-10", "40"),
       {Solver::kBdf, SpeedChoice::kAutomatic, 1e-10, {LayerResolutionKind::kSlices, 40, 1e-4}}},
      {Texts("bdf", nullptr, "0.0001", "converged"),
       {Solver::kBdf, SpeedChoice::kAutomatic, 1e-4, {LayerResolutionKind::kConverged, 10, 1e-4}}},
      // Ten slices asked as a number, and the word earlier files use, are the model's own.
      {Texts("bdf", nullptr, nullptr, "10"), Stiff()},
      {Texts("bdf", nullptr, nullptr, "specified"), Stiff()},
  };
  for (const Case& c : cases) {
    SolverSettings read;
    ASSERT_TRUE(ReadSolverSettings(c.texts, read).ok());
    EXPECT_EQ(read, c.expected);
    // The command line's options for these settings read back as the same.
    const std::vector<std::string> arguments = RunArguments(read);
    SolverSettingTexts again;
    // Walks the option/value pairs two at a time; the bound i + 1 < size keeps arguments[i + 1] in
    // range even if a last option had no value.
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
      const std::string& option = arguments[i];
      // Any option other than --solver, --speed or --rtol is taken as the layers option.
      std::optional<std::string>& text = option == "--solver"  ? again.solver
                                         : option == "--speed" ? again.speed
                                         : option == "--rtol"  ? again.rtol
                                                               : again.layers;
      text = arguments[i + 1];
    }
    SolverSettings reread;
    ASSERT_TRUE(ReadSolverSettings(again, reread).ok());
    // Reading the generated options must reproduce the settings, so RunArguments and
    // ReadSolverSettings stay inverse for every good case above.
    EXPECT_EQ(reread, read);
  }
}

TEST(SolverSettings, BadTextsAndCombinationsNameTheSettingAndLeaveTheSettingsAlone) {
  struct Case {
    SolverSettingTexts texts;
    SolverSetting faulty;
    std::string message;
  };
  // The tolerance bounds are exclusive, so 1e-3 fails like 1e-15; "nan" parses but fails the range
  // test, while "1,5e-9" and "40 " are refused as text; "40" with no solver given fails, so the
  // default solver is not the stiff one.
  const Case cases[] = {
      {Texts("euler", nullptr, nullptr, nullptr), SolverSetting::kSolver,
       "unknown solver \"euler\": choose rkf45 or bdf"},
      {Texts(nullptr, "fast", nullptr, nullptr), SolverSetting::kSpeed,
       "unknown speed \"fast\": choose auto, normal, slow or very-slow"},
      {Texts("bdf", nullptr, "1e-15", nullptr), SolverSetting::kRelativeTolerance,
       "the relative tolerance 1e-15 does not lie between 1e-14 and 1e-3, both excluded"},
      {Texts("bdf", nullptr, "1e-3", nullptr), SolverSetting::kRelativeTolerance,
       "the relative tolerance 1e-3 does not lie between 1e-14 and 1e-3, both excluded"},
      {Texts("bdf", nullptr, "1,5e-9", nullptr), SolverSetting::kRelativeTolerance,
       "the relative tolerance \"1,5e-9\" is not a number"},
      {Texts("bdf", nullptr, "nan", nullptr), SolverSetting::kRelativeTolerance,
       "the relative tolerance nan does not lie between 1e-14 and 1e-3, both excluded"},
      {Texts("bdf", nullptr, nullptr, "15"), SolverSetting::kLayers,
       "the layer resolution \"15\" is none of model, converged or a number of slices per layer "
       "(a multiple of 10 from 10 to 1280)"},
      {Texts("bdf", nullptr, nullptr, "1290"), SolverSetting::kLayers,
       "the layer resolution \"1290\" is none of model, converged or a number of slices per layer "
       "(a multiple of 10 from 10 to 1280)"},
      {Texts("bdf", nullptr, nullptr, "40 "), SolverSetting::kLayers,
       "the layer resolution \"40 \" is none of model, converged or a number of slices per layer "
       "(a multiple of 10 from 10 to 1280)"},
      {Texts(nullptr, nullptr, nullptr, "40"), SolverSetting::kLayers, kFinerLayersNeedStiffSolver},
      {Texts("rkf45", nullptr, "1e-9", nullptr), SolverSetting::kRelativeTolerance,
       "the relative tolerance applies to the stiff solver (bdf) only"},
      {Texts("bdf", "slow", nullptr, nullptr), SolverSetting::kSpeed,
       "a speed applies to the rkf45 solver only: the stiff solver (bdf) has no speeds"},
  };
  for (const Case& c : cases) {
    SolverSettings settings;
    // Seeded with kSolver, so in every case but the unknown solver a passing check shows
    // ReadSolverSettings wrote which setting was at fault.
    SolverSetting faulty = SolverSetting::kSolver;
    const Status status = ReadSolverSettings(c.texts, settings, &faulty);
    EXPECT_EQ(status.text(), c.message);
    EXPECT_EQ(faulty, c.faulty) << c.message;
    // A failed read must leave its output at the defaults it started with, not half filled.
    EXPECT_EQ(settings, SolverSettings{}) << c.message;
  }
}

// The window sets the locale from the environment; a locale whose decimal
// mark is the comma changes neither what is read nor what is written.
TEST(SolverSettings, NumbersReadAndWrittenAlikeUnderADecimalCommaLocale) {
  // Copied into a std::string because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  SolverSettings read;
  const Status status = ReadSolverSettings(Texts("bdf", nullptr, "2.5e-9", "converged"), read);
  const std::string text = LayerResolutionText(read.layers);
  const std::optional<double> half = ReadNumber("0.5");
  const std::string written = ValueText(0.25) + " " + FormatGeneral(1234.5678, 6, 2);
  // The old locale is restored before any assertion, so a failing ASSERT that returns early cannot
  // leave later tests running under the comma locale.
  std::setlocale(LC_ALL, before.c_str());
  ASSERT_TRUE(status.ok()) << status.text();
  EXPECT_EQ(read.relativeTolerance, 2.5e-9);
  // The converged tolerance shown is the 1e-4 default, written with a decimal point despite the
  // locale.
  EXPECT_EQ(text, "converged (tolerance 0.0001)");
  EXPECT_EQ(half, 0.5);
  // 1234.57 is 1234.5678 to six significant digits, with a point, not a comma.
  EXPECT_EQ(written, "0.25 1234.57");
}

}  // namespace
}  // namespace corvane
