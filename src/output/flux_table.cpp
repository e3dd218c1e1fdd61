#include "output/flux_table.h"

#include "common/number_format.h"
#include "output/mass_fluxes.h"

namespace corvane {
namespace {

int ComponentCount(const model_t& model) {
  return model.nSrcKD() + model.nSrcKD2() + model.nSink2() + model.nDust1() + model.nDust2() +
         model.nAPM1() + model.nAPM2() + model.nAPM3();
}

// Calls column(name, flux) for every component in table order.
template <typename Column>
void ForEachComponent(const model_t& model, const y_type* y, double t, Column column) {
  const double N0 = model.N0;
  for (const ss_type& layer : model.SRC_KD)
    column(layer.name, [&] { return SingleLayerFlux(layer, *y, t); });
  for (const x2_type& pair : model.SRC_KD2)
    column(pair.L_top.name, [&] { return DoubleLayerFlux(pair, *y, t); });
  for (const sink2_t& sink : model.Sink_2)
    column(sink.name, [&] { return SurfaceSinkFlux(sink, *y); });
  for (const ball_t1& dust : model.dust1)
    column(dust.name, [&] { return DustFlux(dust, *y); });
  for (const ball_t2& dust : model.dust2)
    column(dust.name, [&] { return DustFlux(dust, *y); });
  for (const AirBall_t1& pm : model.APM1)
    column(pm.name, [&] { return AirborneFlux(pm, *y, N0, t); });
  for (const AirBall_t2& pm : model.APM2)
    column(pm.name, [&] { return AirborneFlux(pm, *y); });
  for (const AirBall_t3& pm : model.APM3)
    column(pm.name, [&] { return AirborneFlux(pm, *y, N0, t); });
}

}  // namespace

int FluxTableRows(int Np) {
  return Np >= 20 ? Np + 3 : 22;
}

void LayoutFluxTable(const model_t& model, StringGrid& table, int& nextRow) {
  table = StringGrid(ComponentCount(model) + 2, FluxTableRows(model.Np));
  table.setCell(0, 0, "time");
  table.setCell(0, 1, "(h)");
  int col = 1;
  for (const OutputColumn& column : FluxColumns(model)) {
    table.setCell(col, 0, column.name);
    table.setCell(col, 1, column.unit);
    ++col;
  }
  nextRow = 1;
}

std::vector<OutputColumn> FluxColumns(const model_t& model) {
  std::vector<OutputColumn> columns;
  ForEachComponent(model, nullptr, 0, [&](const std::string& name, auto) {
    columns.push_back({name, "(ug/m2/h)"});
  });
  return columns;
}

void FluxValues(const y_type& y, const model_t& model, double t, std::span<double> values) {
  std::size_t col = 0;
  ForEachComponent(model, &y, t, [&](const std::string&, auto flux) { values[col++] = flux(); });
}

void WriteFluxValues(std::span<const double> values, StringGrid& table, int& nextRow, double t) {
  const int row = nextRow + 1;
  table.setCell(0, row, FormatExponent(t, 4, 2));
  for (std::size_t i = 0; i < values.size(); ++i)
    table.setCell(static_cast<int>(i) + 1, row, FormatExponent(values[i], 4, 2));
  ++nextRow;
}

void WriteFluxRow(const y_type& y, const model_t& model, StringGrid& table, int& nextRow,
                  double t) {
  std::vector<double> values(ComponentCount(model));
  FluxValues(y, model, t, values);
  WriteFluxValues(values, table, nextRow, t);
}

}  // namespace corvane
