#!/usr/bin/python3
"""Writes doc/validation.md and its plots in doc/validation/: the air concentration
of rooms with one slab, run by corvane-cli with the model's own ten slices per layer
and with converged layers, against the analytic solution. Builds nothing; `make
validation` builds corvane-cli and validation_cases first.

usage: scripts/validation.py [BUILD]   (the build folder, default build)
"""
import csv
import re
import subprocess
import sys
import time
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DOC = ROOT / "doc"
PLOTS = DOC / "validation"
MODES = ("model", "converged")
LABELS = {"model": "ten slices per layer", "converged": "converged layers"}


def run_cli(cli, model, mode, out):
    """Runs one model with the stiff solver; returns the wall time in seconds."""
    out.mkdir(parents=True, exist_ok=True)
    command = [cli, "run", model, "--solver", "bdf", "--layers", mode,
               "--precision", "full", "--out", out]
    started = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - started


def read_air(csv_path):
    """The output times (as written) and the air concentration column."""
    with open(csv_path, newline="") as f:
        rows = list(csv.reader(f))
    air = next(i for i, name in enumerate(rows[0]) if name.startswith("Air"))
    return [row[0] for row in rows[1:]], [float(row[air]) for row in rows[1:]]


def slices_reached(note_path):
    """The slices per layer a converged run ended on, and whether its outputs settled."""
    text = note_path.read_text()
    slices = int(re.search(r"Slices per layer reached: (\d+)", text).group(1))
    return slices, "(converged)" in text


def analytic_air(program, name, times):
    out = subprocess.run([program, "air", name, *times], check=True,
                         capture_output=True, text=True).stdout
    return [float(line) for line in out.split()]


def run_case(case, cli, program, work):
    """Runs a case both ways; its times (h), exact and simulated air concentrations,
    deviations (after the start), run times and the slices the converged run reached."""
    name = case["name"]
    result = {"case": case, "seconds": {}, "air": {}, "deviation": {}}
    for mode in MODES:
        result["seconds"][mode] = run_cli(cli, work / f"{name}.svoc", mode, work / mode)
        texts, result["air"][mode] = read_air(work / mode / f"{name}.csv")  # same times
    note = work / "converged" / f"{name}(Layers).txt"
    result["slices"], result["settled"] = slices_reached(note)
    result["times"] = [float(t) for t in texts[1:]]
    result["exact"] = analytic_air(program, name, texts[1:])
    for mode in MODES:
        result["deviation"][mode] = [abs(c / e - 1) for c, e in
                                     zip(result["air"][mode][1:], result["exact"])]
    return result


def percent(deviation):
    return f"{100 * deviation:.2g} %"


def biot(case):
    return float(case["kg"]) * float(case["L"]) / (float(case["D"]) * float(case["K"]))


def plot(result, path):
    times = result["times"]
    fig, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(7, 6.5),
                                      height_ratios=(3, 2), layout="constrained")
    top.plot(times, result["exact"], color="0.6", linewidth=4, label="analytic")
    for mode, style in zip(MODES, ("-", "--")):
        top.plot(times, result["air"][mode][1:], style, label=LABELS[mode])
        bottom.loglog(times, [100 * d for d in result["deviation"][mode]], style)
    top.set_ylabel("air concentration (µg/m³)")
    top.set_title(result["case"]["what"])
    top.legend()
    bottom.set_xlabel("time (h)")
    bottom.set_ylabel("|deviation from analytic| (%)")
    for axes in (top, bottom):
        axes.grid(True, alpha=0.3)
    fig.savefig(path, dpi=100)
    plt.close(fig)


def where_off(result):
    """A sentence on how far the ten slices are off, when and for how long."""
    deviation = result["deviation"]["model"]
    worst = max(range(len(deviation)), key=deviation.__getitem__)
    times = result["times"]
    sentence = (f"- **{result['case']['what']}**: the ten slices are off by up to "
                f"{percent(deviation[worst])} (at {times[worst]:.4g} h"
                f"{', the first output time' if worst == 0 else ''})")
    over = [t for t, d in zip(times, deviation) if d > 0.01]
    if not over:
        return sentence + ", never by more than 1 %."
    if over[-1] == times[-1]:
        return sentence + f", and still by more than 1 % at the end ({times[-1]:.4g} h)."
    return sentence + f", by more than 1 % until {over[-1]:.4g} h."


def converged_summary(results):
    """A sentence on the converged layers' largest deviation and the grids that did not settle."""
    worst = max(results, key=lambda r: max(r["deviation"]["converged"]))
    deviation = worst["deviation"]["converged"]
    at = worst["times"][deviation.index(max(deviation))]
    unsettled = [f"{r['case']['what']} ({r['slices']} slices per layer)"
                 for r in results if not r["settled"]]
    sentence = (f"With `--layers converged` no case is off by more than {percent(max(deviation))} "
                f"(the largest: {worst['case']['what']}, at {at:.4g} h).")
    if unsettled:
        sentence += (" The outputs had not settled by the finest grid for: "
                     f"{'; '.join(unsettled)}. The criterion is relative to a column's "
                     "largest value, so small early concentrations may be off by more "
                     "relative to themselves.")
    return sentence


def introduction(points):
    return [
        "# Validation: the layers' slicing against an analytic solution",
        "",
        "Written by `make validation` (scripts/validation.py) from the program's own runs; "
        "do not edit by hand.",
        "",
        "Each case is a room of V m³ ventilated at N /h with clean air and a slab of area A, "
        "thickness L, diffusion coefficient D and material/air partition coefficient K, "
        "exposed on its top face through a gas film of mass-transfer coefficient kg "
        "(Biot number Bi = kg L / (D K)); the slab starts at C0, the air is clean, and a "
        "source may emit S µg/h into the air. The air concentration of such a room has an "
        "exact series solution (tests/support/analytic_slab.cpp). The models "
        "(tests/validation/validation_cases.cpp) are run with "
        "`corvane-cli run MODEL --solver bdf --precision full` twice: with the model's own "
        "ten slices per layer (`--layers model`) and with `--layers converged`, which "
        "doubles the slices (those behind a thin face slice start as thin as it and grow away "
        "from the face) and extrapolates the answers of each grid and the one before it "
        "(Richardson), until no extrapolated output changes by more than 1e-4 of its "
        "largest value. "
        "The deviation is the largest |C_air / C_air,exact − 1| over the "
        f"{points} output times after the start. The run time is the wall time of the "
        "corvane-cli process on the machine that last wrote this page, start-up included; "
        "the converged run's time covers every grid it tried.",
        "",
    ]


def table(results):
    lines = ["| Case | Bi | C0 (µg/m³) | S (µg/h) | Largest deviation, ten slices "
             "| Largest deviation, converged | Slices per layer, converged "
             "| Run time, ten slices | Run time, converged |",
             "|---|---|---|---|---|---|---|---|---|"]
    for r in results:
        c = r["case"]
        lines.append(
            f"| {c['what']} | {biot(c):.2g} | {float(c['C0']):g} | {float(c['S']):g} "
            f"| {percent(max(r['deviation']['model']))} "
            f"| {percent(max(r['deviation']['converged']))} "
            f"| {r['slices']}{'' if r['settled'] else ', not settled'} "
            f"| {r['seconds']['model']:.2f} s | {r['seconds']['converged']:.2f} s |")
    return lines


def plot_sections(results):
    lines = ["## Plots", "",
             "Each plot shows the air concentration against time (logarithmic), analytic "
             "and as run, and below it the size of the deviation from the analytic "
             "solution; a dip to the bottom is where the deviation changes sign.", ""]
    for r in results:
        c = r["case"]
        lines += [f"### {c['what']}", "",
                  f"V = {c['V']} m³, N = {c['N']} /h, A = {c['A']} m², L = {c['L']} m, "
                  f"D = {c['D']} m²/h, K = {c['K']}, kg = {c['kg']} m/h, "
                  f"C0 = {c['C0']} µg/m³, S = {c['S']} µg/h, {c['hours']} h.", "",
                  f"![{c['what']}](validation/{c['name']}.png)", ""]
    return lines


def page(results):
    by_worst = sorted(results, key=lambda r: -max(r["deviation"]["model"]))
    return "\n".join(
        introduction(len(results[0]["times"])) + table(results)
        + ["", "## Where the ten slices are off", ""] + [where_off(r) for r in by_worst]
        + ["", converged_summary(results), ""] + plot_sections(results))


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build").resolve()
    cli = build / "Corvane" / "corvane-cli"
    program = build / "tests" / "validation" / "validation_cases"
    work = build / "validation"
    subprocess.run([program, "write", work], check=True)
    with open(work / "cases.tsv", newline="") as f:
        cases = list(csv.DictReader(f, delimiter="\t"))
    PLOTS.mkdir(parents=True, exist_ok=True)
    results = []
    for case in cases:
        print(f"validation: {case['what']}", flush=True)
        results.append(run_case(case, cli, program, work))
        plot(results[-1], PLOTS / f"{case['name']}.png")
    (DOC / "validation.md").write_text(page(results), encoding="utf-8")


if __name__ == "__main__":
    main()
