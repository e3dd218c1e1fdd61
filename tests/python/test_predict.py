"""Predictions through the module give what the command line gives: the same
bands.csv, whose numbers the bands table holds; a stopped prediction has no
bands yet and goes on when run again."""

import shutil
import subprocess
import threading

import pandas as pd

import corvane

PREDICTION = "Living room with the chamber board.predict.toml"


def demo_prediction(tmp_path):
    """The demonstration's fit and prediction in a folder of their own, with 40 draws."""
    demo = corvane.demo_folder()
    for name in ("Chamber test.svoc", "Chamber test measurements.csv", "Chamber test.fit.toml",
                 "Living room with the chamber board.svoc"):
        shutil.copy(demo / name, tmp_path / name)
    corvane.fit(tmp_path / "Chamber test.fit.toml", out=tmp_path / "chamber-fit", jobs=2)
    text = (demo / PREDICTION).read_text(encoding="utf-8").replace("draws = 1000", "draws = 40")
    assert "draws = 40" in text
    (tmp_path / PREDICTION).write_text(text, encoding="utf-8")
    return tmp_path / PREDICTION


def test_the_demo_prediction_equals_the_command_lines(cli, tmp_path):
    description = demo_prediction(tmp_path)
    subprocess.run([cli, "predict", str(description), "--out", str(tmp_path / "cli"), "--jobs",
                    "2"], check=True, capture_output=True)
    prediction = corvane.predict(description, tmp_path / "module", jobs=2)
    assert (prediction.draws, prediction.ran, prediction.complete, prediction.failed) == \
        (40, 40, 40, [])
    assert not prediction.stopped and not prediction.from_posterior
    assert prediction.unmapped == []
    expected = (tmp_path / "cli" / "bands.csv").read_bytes()
    assert (tmp_path / "module" / "bands.csv").read_bytes() == expected
    bands = pd.read_csv(tmp_path / "cli" / "bands.csv", float_precision="round_trip")
    pd.testing.assert_frame_equal(prediction.bands, bands, check_dtype=False)
    assert list(prediction.bands.columns) == ["column", "time (h)", "draws", "mean", "p2.5", "p5",
                                              "p25", "p50", "p75", "p95", "p97.5"]
    assert (prediction.bands["p2.5"] <= prediction.bands["p50"]).all()
    assert (prediction.bands["p50"] <= prediction.bands["p97.5"]).all()


def test_a_stopped_prediction_has_no_bands_and_goes_on(tmp_path):
    description = demo_prediction(tmp_path)
    stop = threading.Event()
    stop.set()
    stopped = corvane.predict(description, tmp_path / "out", jobs=1, stop=stop)
    assert stopped.stopped and stopped.bands is None and stopped.summary is None
    again = corvane.predict(description, tmp_path / "out", jobs=2)
    assert again.complete == 40 and again.bands is not None
