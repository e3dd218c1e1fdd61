"""Sweeps and fits through the module give what the command line gives."""

import subprocess
import threading

import pandas as pd
import pytest

import corvane


def test_the_demo_sweep_equals_the_command_lines(cli, tmp_path):
    description = corvane.demo_folder() / "Vinyl flooring and sorbing walls.sweep.toml"
    subprocess.run([cli, "sweep", "run", str(description), "--out", str(tmp_path / "cli")],
                   check=True, capture_output=True)
    sweep = corvane.sweep(description, tmp_path / "module", jobs=2)
    assert (sweep.variants, sweep.complete, sweep.failed, sweep.stopped) == (200, 200, [], False)
    for name, frame in (("summary", sweep.summary), ("sensitivity", sweep.sensitivity)):
        expected = (tmp_path / "cli" / f"{name}.csv").read_bytes()
        assert (tmp_path / "module" / f"{name}.csv").read_bytes() == expected
        pd.testing.assert_frame_equal(frame, pd.read_csv(tmp_path / "cli" / f"{name}.csv"))


def test_a_stopped_sweep_goes_on_where_it_stopped(tmp_path):
    description = corvane.demo_folder() / "Vinyl flooring and sorbing walls.sweep.toml"
    stop = threading.Event()
    stop.set()
    stopped = corvane.sweep(description, tmp_path, jobs=1, stop=stop)
    assert stopped.stopped and stopped.summary is None
    assert corvane.sweep(description, tmp_path, jobs=2).complete == 200


def test_the_demo_fit_equals_the_command_lines(cli, tmp_path):
    description = corvane.demo_folder() / "Chamber test.fit.toml"
    subprocess.run([cli, "fit", str(description), "--out", str(tmp_path / "cli"), "--jobs", "2"],
                   check=True, capture_output=True)
    fit = corvane.fit(description, out=tmp_path / "module", jobs=2)
    for name in ("estimates.csv", "fitted.csv", "fit-report.txt"):
        assert (tmp_path / "module" / name).read_bytes() == (tmp_path / "cli" / name).read_bytes()
    pd.testing.assert_frame_equal(fit.estimates, pd.read_csv(tmp_path / "cli" / "estimates.csv"))
    assert fit.report == (tmp_path / "cli" / "fit-report.txt").read_text(encoding="utf-8")
    assert list(fit.values) == list(fit.correlation.columns) == list(fit.estimates.iloc[:, 0])
    assert fit.r_squared > 0.99 and not fit.stopped


def test_bad_descriptions_raise_the_programs_messages(tmp_path):
    for kind, run in (("fit", lambda path: corvane.fit(path)),
                      ("sweep", lambda path: corvane.sweep(path, tmp_path / "out"))):
        description = tmp_path / f"bad.{kind}.toml"
        description.write_text("model = \n")
        with pytest.raises(corvane.Error, match=f"bad.{kind}.toml: line 1: "):
            run(description)
        with pytest.raises(FileNotFoundError):
            run(tmp_path / f"missing.{kind}.toml")
    assert not (tmp_path / "out").exists()
