"""What runs, sweeps and fits give back."""

import pathlib

from ._frames import csv_frame, matrix_frame, rows_frame


class Run:
    """The outcome of Model.run.

    status: "ok", "stopped", or "numeric failure: " and the solver's reason; a
    run that did not complete keeps its rows so far. concentrations and fluxes
    are the output tables (indexed by the time in hours, units in the column
    names), empty of columns when the model's output options leave a table out.
    """

    def __init__(self, raw):
        self.status = raw["status"]
        self.solver = raw["solver"]
        self.points = raw["points"]  # output points after time 0
        self.reached = raw["reached"]  # time of the last row, h
        self.seconds = raw["seconds"]
        self.steps = raw["steps"]
        self.slices_per_layer = raw.get("slices_per_layer")
        self.estimated_error = raw.get("estimated_error")
        self._tables = {"concentrations": raw["concentrations"], "fluxes": raw["fluxes"]}
        self._frames = {}

    @property
    def ok(self):
        return self.status == "ok"

    def _frame(self, name):
        if name not in self._frames:
            self._frames[name] = rows_frame(self._tables[name])
        return self._frames[name]

    @property
    def concentrations(self):
        return self._frame("concentrations")

    @property
    def fluxes(self):
        return self._frame("fluxes")

    def __repr__(self):
        return (f"<corvane.Run {self.status!r}: {self.reached:g} h in {self.points} output "
                f"points, {self.solver}, {self.seconds:.3g} s>")


class Sweep:
    """The outcome of corvane.sweep: the statistics of summary.csv and the
    rank correlations of sensitivity.csv in `folder`, and the variants that
    failed as (number, reason). A stopped sweep has no summary yet: run it
    again on the same folder to go on."""

    def __init__(self, raw):
        self.folder = pathlib.Path(raw["folder"])
        self.variants = raw["variants"]
        self.ran = raw["ran"]
        self.stopped = raw["stopped"]
        self.complete = raw.get("complete", 0)
        self.failed = raw.get("failed", [])
        self.summary = None
        self.sensitivity = None
        if not self.stopped:
            self.summary = csv_frame(pathlib.Path(raw["summary"]).read_text(encoding="utf-8"))
            self.sensitivity = csv_frame(
                pathlib.Path(raw["sensitivity"]).read_text(encoding="utf-8"))

    def __repr__(self):
        state = "stopped" if self.stopped else f"{self.complete} complete, {len(self.failed)} failed"
        return f"<corvane.Sweep {self.variants} variants, {state}: {self.folder}>"


class Fit:
    """The outcome of corvane.fit: the estimates (as estimates.csv holds
    them), the measured and fitted values (fitted.csv), the report
    (fit-report.txt), the correlations of the estimates and the fit's
    figures. `values` maps each parameter's name to its estimate."""

    def __init__(self, raw):
        self.estimates = csv_frame(raw["estimates_csv"])
        self.fitted = csv_frame(raw["fitted_csv"])
        self.report = raw["report"]
        self.values = dict(zip(raw["names"], raw["values"]))
        self.correlation = matrix_frame(raw["correlation"], list(raw["names"]))
        self.r_squared = raw["r_squared"]
        self.rmse = raw["rmse"]
        self.aic = raw["aic"]
        self.runs = raw["runs"]
        self.warnings = list(raw["warnings"])
        self.stopped = raw["stopped"]
        self.written = [pathlib.Path(path) for path in raw.get("written", [])]

    def __repr__(self):
        return (f"<corvane.Fit of {len(self.values)} parameters: R² {self.r_squared:.6f}, "
                f"{self.runs} runs{', stopped' if self.stopped else ''}>")
