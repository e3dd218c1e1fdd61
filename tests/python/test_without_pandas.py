"""Without pandas, results are NumPy structured arrays with the same column names."""

import os
import subprocess
import sys

import numpy as np

import corvane
from conftest import VINYL, run_cli

SCRIPT = """
import sys
sys.modules["pandas"] = None  # as if pandas were not installed
import numpy as np
import corvane
result = corvane.open(corvane.demo({name!r})).run(solver="bdf")
rows = result.concentrations
assert isinstance(rows, np.ndarray) and rows.dtype.names[0] == "time (h)"
np.save({out!r}, rows)
table = corvane.open(corvane.demo({name!r})).table("Diffusional sources")
assert table["row"][1] == "Thickness (m)" and table.dtype.names == ("row", "Vinyl flooring")
"""


def test_results_are_structured_arrays_without_pandas(cli, tmp_path):
    out = str(tmp_path / "rows.npy")
    subprocess.run([sys.executable, "-c", SCRIPT.format(name=VINYL, out=out)], check=True,
                   env=dict(os.environ))
    rows = np.load(out)
    header, numbers = run_cli(cli, corvane.demo(VINYL), tmp_path, "--solver", "bdf")["concentrations"]
    assert list(rows.dtype.names) == header
    assert np.array_equal(np.column_stack([rows[name] for name in header]), numbers)
