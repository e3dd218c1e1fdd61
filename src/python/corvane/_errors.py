"""The exceptions the module raises with the program's own messages."""

from __future__ import annotations


class Error(Exception):
    """A fault Corvane reports: a description file, a sweep or a fit that cannot go on."""


class ModelError(Error):
    """A fault of the model, and where it lies: the table (or page), the
    column (the component's name) and the row (its label), each None when
    the fault does not lie in one."""

    def __init__(self, table: str | None, column: str | None, row: str | None,
                 message: str) -> None:
        """The fault's message and where it lies, as the compiled part finds them."""
        super().__init__(table, column, row, message)
        self.table = table
        self.column = column
        self.row = row
        self.message = message

    def __str__(self) -> str:
        """The message, followed by where the fault lies when known."""
        where = [f"{name} {value!r}" for name, value in
                 (("table", self.table), ("column", self.column), ("row", self.row))
                 if value is not None]
        return f"{self.message} ({', '.join(where)})" if where else self.message
