"""Bad solver settings get the same message from every channel: the command
line's options, the top-level keys of sweep and fit descriptions, and the
keyword arguments of Model.run."""

import json
import re
import shutil
import subprocess

import pytest

import corvane
from conftest import VINYL

SWEEP = "Vinyl flooring and sorbing walls.sweep.toml"
FIT = "Chamber test.fit.toml"

# The settings given, the one at fault, and the core's message.
CASES = [
    ({"solver": "euler"}, "solver", 'unknown solver "euler": choose rkf45 or bdf'),
    ({"speed": "fast"}, "speed", 'unknown speed "fast": choose auto, normal, slow or very-slow'),
    ({"solver": "bdf", "rtol": 0.5}, "rtol",
     "the relative tolerance 0.5 does not lie between 1e-14 and 1e-3, both excluded"),
    ({"solver": "bdf", "rtol": "abc"}, "rtol", 'the relative tolerance "abc" is not a number'),
    ({"solver": "bdf", "layers": 15}, "layers",
     'the layer resolution "15" is none of model, converged or a number of slices per layer '
     "(a multiple of 10 from 10 to 1280)"),
    ({"solver": "rkf45", "layers": 40}, "layers",
     "Layers finer than the model's own ten slices make the model stiff, and RKF45 would need "
     "hours or days for it: run a finer layer resolution with the stiff solver."),
    ({"solver": "rkf45", "rtol": 1e-6}, "rtol",
     "the relative tolerance applies to the stiff solver (bdf) only"),
    ({"solver": "bdf", "speed": "slow"}, "speed",
     "a speed applies to the rkf45 solver only: the stiff solver (bdf) has no speeds"),
]
IDS = ["-".join(f"{key}={value}" for key, value in settings.items()) for settings, _, _ in CASES]


@pytest.fixture(scope="module")
def demos(tmp_path_factory):
    """A copy of the demonstration folder, for descriptions written beside its files."""
    folder = tmp_path_factory.mktemp("demos")
    shutil.copytree(corvane.demo_folder(), folder, dirs_exist_ok=True)
    return folder


def with_settings(description, settings, tmp_path):
    """The description with its top-level solver settings replaced by
    `settings`; the file, and the line of each setting."""
    lines = [line for line in description.read_text(encoding="utf-8").splitlines()
             if not re.match(r"(solver|speed|rtol|layers)\s*=", line)]
    first_table = next(index for index, line in enumerate(lines) if line.startswith("["))
    settings_lines = [f"{key} = {json.dumps(value)}" for key, value in settings.items()]
    lines[first_table:first_table] = settings_lines
    changed = description.with_name(f"{tmp_path.name}-{description.name}")
    changed.write_text("\n".join(lines) + "\n", encoding="utf-8")
    where = {key: first_table + index + 1 for index, key in enumerate(settings)}
    return changed, where


@pytest.mark.parametrize("settings, faulty, message", CASES, ids=IDS)
def test_every_channel_gives_the_cores_message(cli, demos, tmp_path, settings, faulty, message):
    options = [item for key, value in settings.items() for item in (f"--{key}", str(value))]
    run = subprocess.run([cli, "run", str(demos / f"{VINYL}.svoc"), "--out", str(tmp_path),
                          *options], capture_output=True, text=True)
    assert run.returncode == 64
    assert f"--{faulty}: {message}\n" in run.stderr

    sweep, where = with_settings(demos / SWEEP, settings, tmp_path)
    with pytest.raises(corvane.Error) as fault:
        corvane.sweep(sweep, tmp_path / "sweep")
    assert str(fault.value) == f"{sweep}: line {where[faulty]}: {message}"

    fit, where = with_settings(demos / FIT, settings, tmp_path)
    with pytest.raises(corvane.Error) as fault:
        corvane.fit(fit)
    assert str(fault.value) == f"{fit}: line {where[faulty]}: {message}"

    with pytest.raises(ValueError) as fault:
        corvane.open(demos / f"{VINYL}.svoc").run(**settings)
    assert str(fault.value) == message
