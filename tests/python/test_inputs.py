"""Hostile input raises exceptions with clear messages and never harms the model."""

import math

import numpy as np
import pytest

import corvane
from conftest import VINYL

DIFFUSION = ("Diffusional sources", "Vinyl flooring", "Diffusion coefficient in material")


@pytest.fixture
def model():
    return corvane.open(corvane.demo(VINYL))


@pytest.mark.parametrize("value, error, message", [
    (math.nan, ValueError, "must be a finite number, not nan"),
    (math.inf, ValueError, "must be a finite number, not inf"),
    (np.float64("-inf"), ValueError, "must be a finite number, not -inf"),
    ("1e-9", TypeError, "must be a number, not str"),
    (None, TypeError, "must be a number, not NoneType"),
    (True, TypeError, "must be a number, not bool"),
    ([1e-9], TypeError, "must be a number, not list"),
    (1 + 2j, TypeError, "must be a number, not complex"),
])
def test_bad_values_are_refused_and_leave_the_cell_alone(model, value, error, message):
    before = model[DIFFUSION]
    with pytest.raises(error, match=message):
        model[DIFFUSION] = value
    assert model[DIFFUSION] == before


def test_rows_of_texts_take_one_line_of_text(model):
    name = ("Diffusional sources", "Vinyl flooring", "Name")
    with pytest.raises(TypeError, match="must be a text, not float"):
        model[name] = 1.0
    with pytest.raises(ValueError, match="must be one line of text"):
        model[name] = "Vinyl\r\nflooring"
    model[name] = "Old vinyl"
    assert model["Diffusional sources", "Old vinyl", "Name"] == "Old vinyl"
    model.check()


def test_numbers_of_every_kind_are_taken(model):
    for value, expected in [(2, 2.0), (np.float32(0.5), 0.5), (np.int64(3), 3.0), (1e-300, 1e-300)]:
        model[DIFFUSION] = value
        assert model[DIFFUSION] == expected


@pytest.mark.parametrize("key, error, message", [
    (("No such table", "Vinyl flooring", "Thickness"), KeyError, 'no table named "No such table"'),
    (("Diffusional sources", "Oak", "Thickness"), KeyError, 'no component named "Oak"'),
    (("Diffusional sources", "Vinyl flooring", "Colour"), KeyError, 'no row "Colour"'),
    (("Building", "Roof"), KeyError, 'no field "Roof" on the page "Building"'),
    (("Diffusional sources", "Thickness"), KeyError, "has no fields"),
    (("Diffusional sources",), KeyError, "1 names given"),
    (("Diffusional sources", 5, "Thickness"), IndexError,
     'component index 5 is out of range: the table "Diffusional sources" has 1 component'),
    (("Diffusional sources", -2, "Thickness"), IndexError, "component index -2 is out of range"),
    (("Diffusional sources", 1.5, "Thickness"), TypeError, "a component must be a text, not float"),
    ((3, "Vinyl flooring", "Thickness"), TypeError, "a table must be a text, not int"),
    ("Thickness", TypeError, r"name an input as \(table, component, row\)"),
])
def test_bad_names_say_what_was_not_found(model, key, error, message):
    with pytest.raises(error, match=message):
        model[key]
    with pytest.raises(error, match=message):
        model[key] = 1.0


def test_tables_by_title_or_index(model):
    titles = model.tables()
    assert titles[0] == "Diffusional sources" and len(titles) == 9
    table = model.table(0)
    assert list(table.columns) == ["Vinyl flooring"]
    assert table.loc["Thickness (m)", "Vinyl flooring"] == model.table("Grid_KD").iloc[1, 0]
    with pytest.raises(IndexError, match="table index 9 is out of range: a model has 9 tables"):
        model.table(9)
    with pytest.raises(KeyError, match='no table named "Walls"'):
        model.table("Walls")


def test_a_closed_model_refuses_everything():
    with corvane.open(corvane.demo(VINYL)) as m:
        assert not m.closed
    assert m.closed
    for use in (lambda: m[DIFFUSION], lambda: m.run(), lambda: m.check(), lambda: m.table(0),
                lambda: m.save("x.svoc")):
        with pytest.raises(ValueError, match="the model is closed"):
            use()
    with pytest.raises(ValueError, match="the model is closed"):
        m[DIFFUSION] = 1.0
    assert repr(m) == "<corvane.Model, closed>"


@pytest.mark.parametrize("options, error, message", [
    ({"solver": "euler"}, ValueError, 'unknown solver "euler": choose "rkf45" or "bdf"'),
    ({"solver": 45}, TypeError, ""),
    ({"speed": "fast"}, ValueError, 'unknown speed "fast"'),
    ({"solver": "rkf45", "layers": 40}, ValueError, "run a finer layer resolution with the stiff"),
    ({"solver": "bdf", "layers": 15}, ValueError, "layers: "),
    ({"solver": "bdf", "layers": 2.5}, TypeError, "layers must be"),
    ({"solver": "bdf", "rtol": 0.5}, ValueError, "rtol must lie between 1e-14 and 1e-3"),
    ({"solver": "rkf45", "rtol": 1e-6}, ValueError, 'rtol applies to the "bdf" solver only'),
])
def test_bad_run_options_are_refused_before_running(model, options, error, message):
    with pytest.raises(error, match=message):
        model.run(**options)


def test_a_model_fault_says_where_it_lies(model):
    model["Diffusional sources", "Vinyl flooring", "Thickness"] = -1
    with pytest.raises(corvane.ModelError) as fault:
        model.check()
    error = fault.value
    assert (error.table, error.column, error.row) == \
        ("Diffusional sources", "Vinyl flooring", "Thickness (m)")
    assert error.message and error.message in str(error)
    with pytest.raises(corvane.ModelError):
        model.run()
    model["Building", "Room volume"] = 0
    model["Diffusional sources", "Vinyl flooring", "Thickness"] = 0.002
    with pytest.raises(corvane.ModelError) as fault:
        model.check()
    assert (fault.value.table, fault.value.row) == ("Building", "Room volume")


def test_files_that_cannot_be_read_or_written(tmp_path, model):
    with pytest.raises(FileNotFoundError) as missing:
        corvane.open(tmp_path / "none.svoc")
    assert missing.value.filename == str(tmp_path / "none.svoc")
    not_a_model = tmp_path / "notes.svoc"
    not_a_model.write_text("Dear diary\n")
    with pytest.raises(corvane.ModelError, match="Unrecognizable file format"):
        corvane.open(not_a_model)
    with pytest.raises(OSError):
        model.save(tmp_path / "no such folder" / "x.svoc")
    with pytest.raises(ValueError, match="has no file yet"):
        corvane.Model().save()
    with pytest.raises(FileNotFoundError, match="no demonstration model 'Attic'; there are: "):
        corvane.demo("Attic")
