"""Corvane from Python: open a room model, change its inputs, run it and read
its concentrations and mass fluxes as pandas DataFrames (NumPy structured
arrays when pandas is not installed); run sweeps and fits from their
description files.

    import corvane
    m = corvane.open(corvane.demo("Vinyl flooring and sorbing walls"))
    m["Diffusional sources", "Vinyl flooring", "Diffusion coefficient"] = 1e-9
    r = m.run(solver="bdf")
    r.concentrations["Air (ug/m3)"]
"""

import os
import pathlib

from . import _corvane
from ._errors import Error, ModelError
from ._results import Fit, Run, Sweep

__version__ = _corvane.__version__
__all__ = ["Model", "Run", "Sweep", "Fit", "Error", "ModelError", "open", "demo", "demo_folder",
           "sweep", "fit"]

Model = _corvane.Model
Model.__module__ = __name__


def open(path):
    """The model in a file (.svoc)."""
    return Model(path)


def demo_folder():
    """The folder of the demonstration models."""
    return pathlib.Path(_corvane.demo_folder())


def demo(name):
    """The file of a demonstration model, by its name with or without ".svoc"."""
    folder = demo_folder()
    file = folder / (name if str(name).endswith(".svoc") else f"{name}.svoc")
    if not file.is_file():
        names = sorted(path.stem for path in folder.glob("*.svoc"))
        raise FileNotFoundError(f"no demonstration model {name!r}; there are: {', '.join(names)}")
    return file


def sweep(description, out, *, jobs=None, stop=None):
    """Runs the sweep that `description` (a .sweep.toml file) describes in the
    folder `out`, `jobs` variants at once (default: every processor), and
    gathers it. Run again on the same folder, it goes on where it stopped."""
    return Sweep(_corvane._sweep(os.fspath(description), os.fspath(out), jobs, stop))


def fit(description, *, out=None, jobs=None, save_model=False, stop=None):
    """Fits the parameters that `description` (a .fit.toml file) names to its
    measurements, running `jobs` models at once (default: every processor).
    With `out` the fit's files go there too (and with save_model the model
    with the estimates)."""
    folder = None if out is None else os.fspath(out)
    return Fit(_corvane._fit(os.fspath(description), folder, jobs, save_model, stop))
