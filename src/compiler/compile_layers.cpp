// Diffusional layers: each column of the source or sink table becomes one
// layer, single or one half of a double layer, with ten slices.
#include "compiler/compile_steps.h"
#include "compiler/slicing.h"
#include "document/layer_ids.h"
#include "document/table_descriptions.h"

namespace corvane {
namespace {

// Reads the exposed faces from the exposure row; false when the text is none of
// "Top", "Bottom", a text with "Both" or a text with "Neither".
bool ReadExposure(const std::string& text, attr_t& attributes) {
  bool both = text.find("Both") != std::string::npos;
  bool neither = text.find("Neither") != std::string::npos;
  // An exact "Top" or "Bottom" sets one face; otherwise any text containing "Both" sets both
  // faces. "Both sides" gives two exposed faces, and "Neither side" gives none but is still
  // accepted by the return below.
  attributes.top_exposed = text == "Top" || (text != "Bottom" && both);
  attributes.bottom_exposed = text == "Bottom" || (text != "Top" && both);
  return text == "Top" || text == "Bottom" || both || neither;
}

void CompileLayer(const ComponentTable& table, int column, std::uint8_t kind, ss_type& layer,
                  CompileContext& context) {
  // The reset leaves no field from the record's earlier contents. A header containing "/E" then
  // adds the encapsulant bit to the kind.
  layer = {};
  layer.KD_kind = kind;
  if (HeaderContains(table, column, "/E")) layer.KD_kind |= kKindEncapsulant;
  layer.name = table.name(column);
  layer.col_X = column;
  layer.A0 = context.number(table, column, LayerRows::Area);
  layer.L0 = context.number(table, column, LayerRows::Thickness);
  layer.KK = context.number(table, column, LayerRows::Partition);
  layer.DD = context.number(table, column, LayerRows::Diffusion);
  layer.kg = context.number(table, column, LayerRows::MassTransfer);
  // A bad exposure only records a fault; the layer still gets its slices and variables, so
  // numbering stays the same for later components.
  if (!ReadExposure(Cell(table, column, LayerRows::Exposure), layer.Attr))
    context.fault(table, column, LayerRows::Exposure,
                  "\"" + Cell(table, column, LayerRows::Exposure) +
                      "\" is none of Top, Bottom, Both sides, Neither side");
  layer.Attr.FixedLayers = true;
  layer.nLL = kSlicesPerLayer;
  const std::string& removal = Cell(table, column, LayerRows::Removal);
  // "n.a." is stored as -1; any other text must be a number, or a fault is recorded.
  layer.t_stop =
      removal == kNotApplicableText ? -1 : context.number(table, column, LayerRows::Removal);
  // Both calls take the whole layer, so they come after every field and nLL are set.
  layer.Attr.SliceMode = ChooseSliceMode(layer);
  Slice(layer);
  // Each slice gets the next variable, with its initial value read from consecutive rows starting
  // at FirstSlice. eqx keeps the first, so the slices hold eqx to eqx + nLL - 1.
  for (int slice = 0; slice < layer.nLL; ++slice) {
    int variable = context.allocate(context.number(table, column, LayerRows::FirstSlice + slice));
    if (slice == 0) layer.eqx = variable;
  }
}

}  // namespace

void CompileSingleLayers(const ComponentTable& table, std::uint8_t kind, CompileContext& context) {
  // Column 0 is skipped. Only columns whose header contains "S" become single layers.
  for (int column = 1; column < table.c_avail; ++column) {
    if (!HeaderContains(table, column, "S")) continue;
    CompileLayer(table, column, kind | kKindSingle, context.model().SRC_KD.emplace_back(), context);
  }
}

void CompileDoubleLayers(const ComponentTable& table, std::uint8_t kind, CompileContext& context) {
  // One record per pair number. The top half is compiled before the bottom, so its variables come
  // first. A half with no matching column keeps the value emplace_back gave it.
  for (int pair : PairNumbers(table)) {
    x2_type& layers = context.model().SRC_KD2.emplace_back();
    for (int column = 1; column < table.c_avail; ++column)
      if (IsPairLayer(table, column, pair, "/top"))
        CompileLayer(table, column, kind | kKindTop, layers.L_top, context);
    for (int column = 1; column < table.c_avail; ++column)
      if (IsPairLayer(table, column, pair, "/btm"))
        CompileLayer(table, column, kind | kKindBottom, layers.L_bottom, context);
  }
}

}  // namespace corvane
