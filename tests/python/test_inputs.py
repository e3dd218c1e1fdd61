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
    (("No such table", "Vinyl flooring", "Thickness"), KeyError,
     'no table "No such table"; choose "Diffusional sources", '),
    (("Diffusional sources", "Oak", "Thickness"), KeyError,
     'no component "Oak" in "Diffusional sources"; choose "Vinyl flooring"'),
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
    with pytest.raises(KeyError, match='no table "Walls"; choose '):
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


@pytest.mark.parametrize("options, message", [
    ({"solver": 45}, "solver must be a Solver or its text, not int"),
    ({"solver": corvane.Speed.SLOW}, "solver must be a Solver or its text, not Speed"),
    ({"speed": None}, "speed must be a Speed or its text, not NoneType"),
    ({"solver": "bdf", "rtol": True}, "rtol must be a number or its text, not bool"),
    ({"solver": "bdf", "layers": 2.5}, "layers must be .* a whole number of slices per layer, "
                                       "not float"),
])
def test_run_options_of_the_wrong_type_are_refused(model, options, message):
    # Values of the right type are read by the core; their messages are
    # compared with the command line's in test_solver_settings.py.
    with pytest.raises(TypeError, match=message):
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
