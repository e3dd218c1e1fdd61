// The plot view with 20 ticked columns of 1000 output points: a redraw, a
// full rebuild of the curves, and one live row added and drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "gui/plot_view.h"
#include "shell/scripted_prompts.h"
#include "window_benchmark_main.h"

namespace corvane {
namespace {

constexpr int kColumns = 20;
constexpr int kRows = 1000;

void Receive(SeriesRecorder& recorder, int row) {
  std::vector<double> values(kColumns / 2);
  for (int column = 0; column < kColumns / 2; ++column)
    values[column] = (column + 1) * (1 - std::exp(-row / 100.0)) + std::sin(row / 20.0 + column);
  recorder.Receive({row * 0.1, values, values});
}

// A shown plot view of 20 ticked columns with `rows` rows each.
struct Plot {
  explicit Plot(int rows) {
    std::vector<OutputColumn> columns;
    for (int column = 0; column < kColumns / 2; ++column)
      columns.push_back({"Column " + std::to_string(column), "(ug/m3)"});
    recorder.Reset(columns, columns);
    for (int row = 0; row < rows; ++row)
      Receive(recorder, row);
    view.resize(1200, 800);
    view.show();
    view.setRecorder(&recorder);
    for (int column = 0; column < kColumns / 2; ++column) {
      view.setColumnTicked(PlotTable::Concentration, column, true);
      view.setColumnTicked(PlotTable::Flux, column, true);
    }
  }

  // Paints the chart area as the window does, into an image of its size.
  void draw() {
    QWidget* chart = view.findChild<QChartView*>("PlotChart");
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    chart->render(&image);
    benchmark::DoNotOptimize(image.bits());
  }

  ScriptedPrompts prompts;
  SeriesRecorder recorder;
  TPlotView view{prompts};
};

void BM_Redraw(benchmark::State& state) {
  Plot plot(kRows);
  for (auto _ : state)
    plot.draw();
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

// Switching the scale replots every ticked curve from the recorder.
void BM_RebuildAndRedraw(benchmark::State& state) {
  Plot plot(kRows);
  bool logarithmic = false;
  for (auto _ : state) {
    logarithmic = !logarithmic;
    plot.view.setLogScale(logarithmic);
    plot.draw();
  }
}
BENCHMARK(BM_RebuildAndRedraw)->Unit(benchmark::kMillisecond);

// One live update during a run: a new output point on curves of 1000 points.
void BM_LiveRowAndRedraw(benchmark::State& state) {
  Plot plot(kRows);
  int row = kRows;
  for (auto _ : state) {
    Receive(plot.recorder, row++);
    plot.view.showNewRows();
    plot.draw();
  }
}
BENCHMARK(BM_LiveRowAndRedraw)->Unit(benchmark::kMillisecond);

void BM_LiveRow(benchmark::State& state) {
  Plot plot(kRows);
  int row = kRows;
  for (auto _ : state) {
    Receive(plot.recorder, row++);
    plot.view.showNewRows();
  }
}
BENCHMARK(BM_LiveRow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

CORVANE_WINDOW_BENCHMARK_MAIN()
