"""Tables as pandas DataFrames, or as NumPy structured arrays when pandas is
not installed: the columns are named the same either way, so that
``table["Air (ug/m3)"]`` reads a column of both. The compiled part hands over
the numbers as NumPy arrays; nothing here reads text back into numbers."""

from __future__ import annotations

import importlib
import types
from typing import Any

import numpy as np
import numpy.typing as npt

TIME = "time (h)"


def _pandas() -> types.ModuleType | None:
    try:
        return importlib.import_module("pandas")
    except ImportError:
        return None


pd = _pandas()


def _structured(fields: dict[str, npt.ArrayLike]) -> npt.NDArray[Any]:
    """The fields side by side, one record per row; texts as Python objects."""
    arrays = {name: np.asarray(values) for name, values in fields.items()}
    arrays = {name: array.astype(object) if array.dtype.kind == "U" else array
              for name, array in arrays.items()}
    rows = len(next(iter(arrays.values()))) if arrays else 0
    table = np.empty(rows, dtype=[(name, array.dtype) for name, array in arrays.items()])
    for name, array in arrays.items():
        table[name] = array
    return table


def rows_frame(times: npt.NDArray[np.float64], values: npt.NDArray[np.float64],
               columns: list[str]) -> Any:
    """A run's table: indexed by the time (h), a column per output column with
    its unit in its name. Without pandas the time is the first field."""
    if pd is not None:
        return pd.DataFrame(values, index=pd.Index(times, name=TIME), columns=columns, copy=False)
    fields: dict[str, npt.ArrayLike] = {TIME: times}
    fields.update((name, values[:, index]) for index, name in enumerate(columns))
    return _structured(fields)


def text_frame(title: str, rows: list[str], columns: list[str], cells: list[list[str]]) -> Any:
    """A component table's texts: the row labels as index, a column per component."""
    if pd is not None:
        frame = pd.DataFrame(cells, index=pd.Index(rows, name="row"), columns=columns, dtype=object)
        frame.columns.name = title
        return frame
    fields: dict[str, npt.ArrayLike] = {"row": rows}
    fields.update((name, [texts[index] for texts in cells]) for index, name in enumerate(columns))
    return _structured(fields)


def columns_frame(columns: dict[str, npt.ArrayLike]) -> Any:
    """A table given column by column, in order: numbers or texts."""
    if pd is not None:
        return pd.DataFrame(columns)
    return _structured(columns)


def matrix_frame(values: npt.NDArray[np.float64], names: list[str]) -> Any:
    """A square matrix, its rows and columns named (a plain array without pandas)."""
    if pd is not None:
        return pd.DataFrame(values, index=names, columns=names)
    return values
