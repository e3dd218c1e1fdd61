"""The worked example of doc/python.md runs as written and draws its plot."""

import os
import pathlib
import re
import subprocess
import sys


def test_the_documented_example_runs(tmp_path):
    text = (pathlib.Path(os.environ["CORVANE_DOC"]) / "python.md").read_text(encoding="utf-8")
    example = re.search(r"<!-- example -->\n```python\n(.*?)```", text, flags=re.DOTALL).group(1)
    subprocess.run([sys.executable, "-c", example], check=True, cwd=tmp_path,
                   env=dict(os.environ, MPLBACKEND="Agg"))
    plot = tmp_path / "walls-partition.png"
    assert plot.stat().st_size > 10000
    assert plot.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
