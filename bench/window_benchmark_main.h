#pragma once

// main() of a benchmark of the window: a QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM names another), then the benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>

#define CORVANE_WINDOW_BENCHMARK_MAIN()                                                          \
  int main(int argc, char** argv) {                                                              \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);                                                                \
    benchmark::Initialize(&argc, argv);                                                          \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                            \
    benchmark::RunSpecifiedBenchmarks();                                                         \
    benchmark::Shutdown();                                                                       \
    return 0;                                                                                    \
  }
