"""Tables as pandas DataFrames, or as NumPy structured arrays when pandas is
not installed: the columns are named the same either way, so that
``table["Air (ug/m3)"]`` reads a column of both."""

import csv
import io

import numpy as np

try:
    import pandas as pd
except ImportError:
    pd = None

TIME = "time (h)"


def rows_frame(arrays):
    """The rows of a run's table: indexed by the time (h), a column per output
    column with its unit in its name. Without pandas the time is the first field."""
    times, values, columns = arrays["times"], arrays["values"], arrays["columns"]
    if pd is not None:
        return pd.DataFrame(values, index=pd.Index(times, name=TIME), columns=columns, copy=False)
    rows = np.empty(len(times), dtype=[(TIME, "f8")] + [(name, "f8") for name in columns])
    rows[TIME] = times
    for index, name in enumerate(columns):
        rows[name] = values[:, index]
    return rows


def table_frame(texts):
    """A component table's texts: the row labels as index, a column per component."""
    if pd is not None:
        frame = pd.DataFrame(texts["cells"], index=pd.Index(texts["rows"], name="row"),
                             columns=texts["columns"], dtype=object)
        frame.columns.name = texts["title"]
        return frame
    fields = [("row", object)] + [(name, object) for name in texts["columns"]]
    table = np.empty(len(texts["rows"]), dtype=fields)
    table["row"] = texts["rows"]
    for index, name in enumerate(texts["columns"]):
        table[name] = [cells[index] for cells in texts["cells"]]
    return table


def _number_or_text(values):
    try:
        return np.array([float(value) if value != "" else np.nan for value in values])
    except ValueError:
        return np.array(values, dtype=object)


def csv_frame(text):
    """A CSV text as the program writes it (a header row, then values)."""
    if pd is not None:
        return pd.read_csv(io.StringIO(text))
    lines = list(csv.reader(io.StringIO(text)))
    header, rows = lines[0], lines[1:]
    columns = [_number_or_text([row[index] if index < len(row) else "" for row in rows])
               for index in range(len(header))]
    table = np.empty(len(rows), dtype=[(name, column.dtype) for name, column in zip(header, columns)])
    for name, column in zip(header, columns):
        table[name] = column
    return table


def matrix_frame(values, names):
    """A square matrix with its rows and columns named."""
    matrix = np.array(values, dtype=float).reshape(len(names), len(names))
    if pd is not None:
        return pd.DataFrame(matrix, index=names, columns=names)
    return matrix
