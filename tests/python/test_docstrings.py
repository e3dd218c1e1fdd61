"""Every public name of corvane, and every member of its public classes, says
what it is in a docstring of its own."""

import inspect

import pytest

import corvane

CLASSES = [getattr(corvane, name) for name in corvane.__all__
           if inspect.isclass(getattr(corvane, name))]
ENUMS = [corvane.Solver, corvane.Speed, corvane.RunStatus, corvane.Scale]
# The dunders a user calls through syntax, beside the public names.
CALLED_THROUGH_SYNTAX = {"__init__", "__getitem__", "__setitem__", "__enter__", "__exit__"}


def own_words(member):
    """The docstring less the signature line that pybind11 puts first."""
    doc = getattr(member, "__doc__", None) or ""
    name = getattr(member, "__name__", "")
    if name and doc.startswith(f"{name}("):
        doc = doc.partition("\n")[2]
    return doc.strip()


def members(cls):
    names = [name for name in vars(cls)
             if not name.startswith("_") or name in CALLED_THROUGH_SYNTAX]
    # An enum's members are taken by name (Solver.BDF); its __init__(value) is
    # pybind11's own.
    return [name for name in names if not (cls in ENUMS and name == "__init__")]


@pytest.mark.parametrize("name", corvane.__all__)
def test_every_public_name_is_documented(name):
    assert own_words(getattr(corvane, name))


@pytest.mark.parametrize("cls", CLASSES, ids=lambda cls: cls.__name__)
def test_every_member_of_a_public_class_is_documented(cls):
    undocumented = [name for name in members(cls) if not own_words(vars(cls)[name])]
    assert undocumented == []


@pytest.mark.parametrize("enum", ENUMS, ids=lambda enum: enum.__name__)
def test_every_enum_member_is_documented(enum):
    # pybind11 lists the members with their docstrings in the enum's own.
    for name in enum.__members__:
        line = next(line for line in enum.__doc__.splitlines() if line.strip().startswith(name))
        assert line.partition(" : ")[2].strip(), name
