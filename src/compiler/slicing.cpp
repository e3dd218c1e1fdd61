#include "compiler/slicing.h"

namespace corvane {
namespace {

// Transfer faces of a slicing: 2 top, 3 bottom, 4 both.
int ModeFor(bool top, bool bottom, bool refined) {
  int faces = top && bottom ? 4 : bottom ? 3 : 2;
  return (refined ? 30 : 10) + faces;
}

// Slices `first` .. `first + count - 1` (downwards when `step` is 1, upwards when
// -1) start at thickness d and double from one slice to the next.
void Doubling(ss_type& layer, int first, int count, int step, double d) {
  for (int i = 0; i < count; ++i, d *= 2)
    layer.dLL[first + i * step] = d;
}

}  // namespace

int ChooseSliceMode(const ss_type& layer) {
  bool refinable = layer.DD < kRefineDiffusion;
  bool thick = layer.is(kKindTop) ? layer.L0 > kRefineThickness : layer.L0 >= kRefineThickness;
  bool refined = refinable && thick;
  const attr_t& exposure = layer.Attr;
  // Each layer of a pair has a transfer face where it meets the other layer.
  if (layer.is(kKindTop)) return ModeFor(exposure.top_exposed, true, refined);
  if (layer.is(kKindBottom)) return ModeFor(true, exposure.bottom_exposed, refined);
  // A single layer exposed on neither face still needs slices; it gets the
  // slicing of a layer exposed on both.
  bool neither = !exposure.top_exposed && !exposure.bottom_exposed;
  return ModeFor(exposure.top_exposed || neither, exposure.bottom_exposed || neither, refined);
}

void Slice(ss_type& layer) {
  const int n = layer.nLL;
  const double x = kSurfaceSlice;
  const double L0 = layer.L0;
  layer.dLL.assign(n, 0);
  switch (layer.Attr.SliceMode) {
    case 12:
    case 13: {
      bool top = layer.Attr.SliceMode == 12;
      for (int i = 0; i < n; ++i)
        layer.dLL[i] = (L0 - x) / (n - 1);
      layer.dLL[top ? 0 : n - 1] = x;
      break;
    }
    case 14:
      for (int i = 1; i < n - 1; ++i)
        layer.dLL[i] = (L0 - 2 * x) / (n - 2);
      layer.dLL[0] = layer.dLL[n - 1] = x;
      break;
    case 32:
    case 33: {
      bool top = layer.Attr.SliceMode == 32;
      double d = (L0 - x) / ((1 << (n - 1)) - 1);
      layer.dLL[top ? 0 : n - 1] = x;
      Doubling(layer, top ? 1 : n - 2, n - 1, top ? 1 : -1, d);
      break;
    }
    case 34: {
      int m = (n + 1) / 2;  // half the slices, rounded
      double d = ((L0 - 2 * x) / 2) / ((1 << (m - 1)) - 1);
      layer.dLL[0] = layer.dLL[n - 1] = x;
      Doubling(layer, 1, m - 1, 1, d);
      Doubling(layer, n - 2, n - 1 - m, -1, d);
      break;
    }
  }
}

void SliceAs(const ss_type& pattern, ss_type& layer) {
  layer.Attr.SliceMode = pattern.Attr.SliceMode;
  Slice(layer);
}

}  // namespace corvane
