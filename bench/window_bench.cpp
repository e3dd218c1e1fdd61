// A run in the window, Simulate > Run very slow on a slab model: how long the
// window's event loop pauses at most while the run goes on (the status window
// runs the model on a thread of its own; a long pause is a window that does
// not answer), the CPU time of the whole run, and how soon Stop acts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "document/model_file.h"
#include "engine/run_loop.h"
#include "gui/window_fixture.h"
#include "support/model_builder.h"
#include "window_benchmark_main.h"

namespace corvane {
namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A room with a 10 mm floor slab, run for one unit of time (hours unless
// changed).
ModelDocument FloorModel() {
  ModelDocument document = ValidModel();
  AddComponent(document, TableId::KD, Layer("S", "Floor", "10", "0.01", "1e-9"));
  document.duration = "1";
  return document;
}

// Starts the window and opens the model in it; false, with the benchmark
// skipped, when either fails.
bool OpenFloorModel(WindowFixture& window, const ModelDocument& document, benchmark::State& state) {
  const std::filesystem::path model = window.folder / "floor.svoc";
  if (!window.start() || !WriteModel(model, document).ok()) {
    state.SkipWithError("the window did not start or the model was not written");
    return false;
  }
  window.form->openModelFile(model);
  return true;
}

void BM_WindowRunVerySlow(benchmark::State& state) {
  qint64 longestPause = 0;
  double cpu = 0;
  for (auto _ : state) {
    WindowFixture window;
    if (!OpenFloorModel(window, FloorModel(), state)) return;

    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    // The status window: tick while the run goes on, OK once it has ended.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      auto* ok = dialog->findChild<QPushButton*>("OKButton");
      sinceTick.start();
      ticker.start();
      auto* done = new QTimer(dialog);
      QObject::connect(done, &QTimer::timeout, [ok] {
        if (ok->isEnabled()) ok->click();
      });
      done->start(10);
    });
    const double started = CpuSeconds();
    window.find<QAction>("MI_RunVerySlow")->trigger();
    cpu += CpuSeconds() - started;
    ticker.stop();
  }
  state.counters["longest_pause_ms"] = static_cast<double>(longestPause);
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowRunVerySlow)->Iterations(3)->Unit(benchmark::kSecond);

// Stop during a very slow run of a year, answered inside its first output
// interval (876 h, hours of work): the longest time from the answer to the
// status window's "Simulation stopped by user!".
void BM_WindowStopVerySlow(benchmark::State& state) {
  qint64 longestStop = 0;
  for (auto _ : state) {
    WindowFixture window;
    ModelDocument year = FloorModel();
    year.timeUnit = 2;      // years
    year.outputPoints = 0;  // 10 output points
    if (!OpenFloorModel(window, year, state)) return;
    window.prompts.answers = {Answer::Yes};  // "Are you sure ...?"

    qint64 stopped = -1;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      auto* now = dialog->findChild<QLabel*>("Label4");
      auto* panel = dialog->findChild<QLabel*>("Panel6");
      const bool inside =
          QTest::qWaitFor([now] { return now->text().section(' ', 0, 0).toDouble() > 0; }, 60000);
      QElapsedTimer answered;
      answered.start();
      dialog->findChild<QPushButton*>("StopButton")->click();
      if (QTest::qWaitFor([panel] { return panel->text() == kStoppedByUser; }, 60000) && inside)
        stopped = answered.elapsed();
      dialog->findChild<QPushButton*>("OKButton")->click();
    });
    window.find<QAction>("MI_RunVerySlow")->trigger();
    if (stopped < 0) {
      state.SkipWithError("no time shown inside the first interval, or no stop within a minute");
      return;
    }
    longestStop = std::max(longestStop, stopped);
  }
  state.counters["longest_stop_ms"] = static_cast<double>(longestStop);
}
BENCHMARK(BM_WindowStopVerySlow)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace corvane

CORVANE_WINDOW_BENCHMARK_MAIN()
