#!/usr/bin/env python3
"""What the Python module costs: 1000 runs of the vinyl demonstration with the
stiff solver from a Python loop on one core, Python's overhead per run beyond
the run itself, and two runs in two threads against one.

    PYTHONPATH=build/Corvane/python /usr/bin/python3 bench/python_bench.py
"""

import os
import statistics
import threading
import time

import corvane

VINYL = corvane.demo("Vinyl flooring and sorbing walls")


def loop_on_one_core(runs=1000):
    """Seconds for `runs` runs (each with its concentration DataFrame), and the
    median per run of the whole call and of the run inside it."""
    os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
    m = corvane.open(VINYL)
    for _ in range(20):  # warm up
        m.run(corvane.Solver.BDF).concentrations
    calls, inside = [], []
    began = time.perf_counter()
    for _ in range(runs):
        start = time.perf_counter()
        r = m.run(corvane.Solver.BDF)
        r.concentrations
        calls.append(time.perf_counter() - start)
        inside.append(r.seconds)
    total = time.perf_counter() - began
    os.sched_setaffinity(0, set(range(os.cpu_count())))
    return total, statistics.median(calls), statistics.median(inside)


def two_threads(layers=800):
    """Seconds of one run alone and of two runs in two threads at once."""
    models = [corvane.open(VINYL) for _ in range(2)]
    start = time.perf_counter()
    models[0].run(corvane.Solver.BDF, layers=layers)
    one = time.perf_counter() - start
    threads = [threading.Thread(target=m.run, args=(corvane.Solver.BDF,),
                                kwargs={"layers": layers}) for m in models]
    start = time.perf_counter()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return one, time.perf_counter() - start


if __name__ == "__main__":
    total, call, run = loop_on_one_core()
    print(f"1000 runs on one core: {total:.3f} s ({total:.3f} ms per run)")
    print(f"per run (median): call {call * 1e3:.3f} ms, run itself {run * 1e3:.3f} ms, "
          f"Python's overhead {(call - run) * 1e3:.3f} ms")
    one, two = two_threads()
    print(f"one run alone {one:.3f} s, two runs in two threads {two:.3f} s "
          f"(ratio {two / one:.2f})")
