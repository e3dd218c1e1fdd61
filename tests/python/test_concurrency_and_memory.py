"""Runs release the GIL, Ctrl-C stops them, and a thousand opens, edits and
runs leave memory flat."""

import os
import resource
import signal
import subprocess
import sys
import threading
import time

import corvane
from conftest import VINYL


def test_two_runs_in_two_threads_run_at_once():
    # With the GIL held through a run, the second thread could not even read
    # the clock before the first run ended: the two runs could not overlap.
    models = [corvane.open(corvane.demo(VINYL)) for _ in range(2)]
    barrier = threading.Barrier(2)
    spans = [None, None]

    def run(index):
        barrier.wait()
        began = time.perf_counter()
        result = models[index].run(corvane.Solver.BDF, layers=80)
        spans[index] = (began, time.perf_counter(), result.status)

    threads = [threading.Thread(target=run, args=(index,)) for index in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    (begin_a, end_a, status_a), (begin_b, end_b, status_b) = spans
    assert status_a == status_b == corvane.RunStatus.OK
    assert max(begin_a, begin_b) < min(end_a, end_b), "the runs did not overlap"


LONG_RUN = """
import sys, time
import corvane

class Started:
    # Asked by the waiting thread while the run goes on: says once that it runs.
    said = False
    def is_set(self):
        if not self.said:
            print("running", flush=True)
            self.said = True
        return False

m = corvane.open(corvane.demo({name!r}))
began = time.perf_counter()
try:
    m.run(solver="rkf45", speed="very-slow", stop=Started())
    print("completed")
except KeyboardInterrupt:
    print(f"interrupted after {{time.perf_counter() - began:.1f}} s")
"""


def test_ctrl_c_stops_a_run_and_raises_keyboard_interrupt():
    # The run would take minutes; the child is killed whatever happens.
    with subprocess.Popen([sys.executable, "-c", LONG_RUN.format(name=VINYL)],
                          stdout=subprocess.PIPE, text=True, env=dict(os.environ)) as child:
        try:
            assert child.stdout.readline() == "running\n"
            child.send_signal(signal.SIGINT)
            assert child.stdout.readline().startswith("interrupted after ")
            assert child.wait(timeout=60) == 0
        finally:
            child.kill()


def resident_kib():
    with open("/proc/self/statm") as statm:
        pages = int(statm.read().split()[1])
    return pages * resource.getpagesize() // 1024


def test_a_thousand_opens_edits_and_runs_leave_memory_flat():
    demo = corvane.demo(VINYL)
    row = ("Diffusional sources", "Vinyl flooring", "Diffusion coefficient in material")
    resident = {}
    for index in range(1000):
        m = corvane.open(demo)
        m[row] = 1e-11 * (1 + index % 10)
        result = m.run(corvane.Solver.BDF)
        assert result.ok and len(result.concentrations) == 101
        m.close()
        if index + 1 in (200, 1000):
            resident[index + 1] = resident_kib()
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print(f"resident after 200: {resident[200]} KiB, after 1000: {resident[1000]} KiB, "
          f"peak {peak} KiB")
    # 800 more rounds may not take more than 1 KiB each.
    assert resident[1000] - resident[200] < 800
