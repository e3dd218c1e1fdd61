/*
 * Tests how a diffusion layer is cut into ten slices. ChooseSliceMode picks a mode from the
 * layer's kind, which faces are exposed, its thickness L0 and its diffusion coefficient DD. Slice
 * then fills dLL by that mode. Expected thicknesses come from kPatterns, so each case only needs
 * to name a mode.
 */
#include "compiler/slicing.h"

#include <gtest/gtest.h>

#include <numeric>

namespace corvane {
namespace {

// One layer case: kind flags, top and bottom exposure, thickness, diffusion coefficient and
// expected mode.
struct SliceCase {
  const char* what;
  std::uint8_t kind;
  bool top, bottom;
  double L0, DD;
  int mode;
};

// The slice pattern of each mode as multiples of d, with "x" (-1) marking the
// 1 micron transfer slices, and the divisor that gives d from the thickness
// left after the transfer slices.
struct Pattern {
  int mode;
  std::array<double, 10> slices;
  double divisor;
};
// Marks a 1 micron transfer slice; it is distinct from every real multiple, which is positive.
constexpr double X = -1;
// Each divisor is the sum of the pattern's multiples. In mode 32, for example, 1+2+...+256 = 511,
// so a 10 mm layer has d = (0.01 - 1e-6) / 511. Mode 34 sums 1+2+4+8+8+4+2+1 = 30.
const Pattern kPatterns[] = {
    {12, {X, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
    {13, {1, 1, 1, 1, 1, 1, 1, 1, 1, X}, 9},
    {14, {X, 1, 1, 1, 1, 1, 1, 1, 1, X}, 8},
    {32, {X, 1, 2, 4, 8, 16, 32, 64, 128, 256}, 511},
    {33, {256, 128, 64, 32, 16, 8, 4, 2, 1, X}, 511},
    {34, {X, 1, 2, 4, 8, 8, 4, 2, 1, X}, 30},
};

// Subtracts 1 micron for each transfer slice, divides the rest by the divisor to get d, and scales
// each multiple by d.
std::array<double, 10> Expected(int mode, double L0) {
  for (const Pattern& pattern : kPatterns) {
    if (pattern.mode != mode) continue;
    int thin = static_cast<int>(std::count(pattern.slices.begin(), pattern.slices.end(), X));
    double d = (L0 - thin * 1e-6) / pattern.divisor;
    std::array<double, 10> slices{};
    for (int i = 0; i < 10; ++i)
      slices[i] = pattern.slices[i] == X ? 1e-6 : pattern.slices[i] * d;
    return slices;
  }
  // A mode with no pattern fails the test and returns zeros, so every slice comparison after it
  // fails as well.
  ADD_FAILURE() << "no pattern for mode " << mode;
  return {};
}

TEST(Slicing, ModeAndThicknessesByKindExposureThicknessAndDiffusion) {
  constexpr std::uint8_t single = kKindSource | kKindSingle;
  constexpr std::uint8_t top = kKindSource | kKindTop;
  constexpr std::uint8_t bottom = kKindSink | kKindBottom;
  // The cases pin the thresholds: a DD of exactly 1e-9 already counts as fast, a single layer of
  // exactly 2 mm counts as thick, while a top layer needs more than 2 mm. Exposure decides on
  // which face or faces the thin transfer slices lie.
  const SliceCase cases[] = {
      {"thick slow single, top", single, true, false, 0.01, 1e-10, 32},
      {"fast single, top", single, true, false, 0.01, 1e-8, 12},
      {"diffusion exactly at the threshold", single, true, false, 0.01, 1e-9, 12},
      {"thin single", single, true, false, 0.0019, 1e-10, 12},
      {"single exactly 2 mm, both faces", single, true, true, 0.002, 1e-10, 34},
      {"single, bottom only", single, false, true, 0.01, 1e-8, 13},
      {"refined single, bottom only", single, false, true, 0.01, 1e-10, 33},
      {"single on neither face", single, false, false, 0.01, 1e-8, 14},
      {"top layer exactly 2 mm, exposed", top, true, false, 0.002, 1e-10, 14},
      {"top layer exactly 2 mm, covered", top, false, false, 0.002, 1e-10, 13},
      {"thick top layer, exposed", top, true, false, 0.0021, 1e-10, 34},
      {"thick top layer, covered", top | kKindEncapsulant, false, false, 0.01, 1e-10, 33},
      {"bottom layer, exposed below", bottom, false, true, 0.01, 1e-8, 14},
      {"bottom layer, not exposed", bottom, false, false, 0.01, 1e-8, 12},
      {"refined bottom layer, not exposed", bottom, false, false, 0.002, 1e-10, 32},
  };
  for (const SliceCase& c : cases) {
    ss_type layer;
    layer.KD_kind = c.kind;
    layer.Attr.top_exposed = c.top;
    layer.Attr.bottom_exposed = c.bottom;
    layer.L0 = c.L0;
    layer.DD = c.DD;
    // The chosen mode is stored on the layer before Slice is called.
    layer.Attr.SliceMode = ChooseSliceMode(layer);
    EXPECT_EQ(layer.Attr.SliceMode, c.mode) << c.what;
    Slice(layer);
    std::array<double, 10> expected = Expected(c.mode, c.L0);
    for (int i = 0; i < 10; ++i) {
      EXPECT_NEAR(layer.dLL[i], expected[i], 1e-15) << c.what << ", slice " << i;
      // Every slice must be thicker than zero, including the transfer slices.
      EXPECT_GT(layer.dLL[i], 0) << c.what;
    }
    // The ten slices together must fill the layer's thickness.
    EXPECT_NEAR(std::accumulate(layer.dLL.begin(), layer.dLL.begin() + 10, 0.0), c.L0, 1e-15)
        << c.what;
  }
}

TEST(Slicing, RefinedTopSlicingExample) {
  ss_type layer;
  layer.KD_kind = kKindSource | kKindSingle;
  layer.Attr.top_exposed = true;
  layer.L0 = 0.01;
  layer.DD = 1e-10;
  layer.Attr.SliceMode = ChooseSliceMode(layer);
  Slice(layer);
  EXPECT_EQ(layer.dLL[0], 1e-6);
  EXPECT_DOUBLE_EQ(layer.dLL[1], (0.01 - 1e-6) / 511);
  EXPECT_DOUBLE_EQ(layer.dLL[9], 256 * layer.dLL[1]);
}

}  // namespace
}  // namespace corvane
