"""Runs through the module give the command line's numbers, to the last digit."""

import re
import shutil

import numpy as np
import pytest

import corvane
from corvane import RunStatus, Solver, Speed
from conftest import VINYL, assert_same_as_cli, demo_models, run_cli


@pytest.mark.parametrize("model", demo_models(), ids=lambda path: path.stem)
@pytest.mark.parametrize("solver", [Solver.RKF45, Solver.BDF], ids=lambda solver: solver.name)
def test_every_demo_equals_the_command_line(cli, tmp_path, model, solver):
    tables = run_cli(cli, model, tmp_path, "--solver", solver.name.lower())
    assert "concentrations" in tables
    result = corvane.open(model).run(solver)
    assert result.status == RunStatus.OK and result.ok and result.failure == ""
    assert_same_as_cli(result, tables)


@pytest.mark.parametrize("options, solver_name, slices_per_layer", [
    ({"solver": Solver.BDF}, "Stiff solver (CVODE BDF)", None),
    ({"solver": "bdf", "layers": "model"}, "Stiff solver (CVODE BDF)", None),
    ({"solver": "bdf", "layers": 40}, "Stiff solver (CVODE BDF), layers 40 slices per layer", 40),
])
def test_a_run_says_how_it_was_solved(options, solver_name, slices_per_layer):
    result = corvane.open(corvane.demo(VINYL)).run(**options)
    assert (result.solver, result.speed) == (Solver.BDF, Speed.NORMAL)
    assert result.solver_name == solver_name
    assert result.slices_per_layer == slices_per_layer
    assert result.estimated_error is None


def test_enums_and_texts_ask_for_the_same_run():
    m = corvane.open(corvane.demo(VINYL))
    by_enum = m.run(Solver.BDF, layers=20)
    by_text = m.run("bdf", layers="20")
    assert by_enum.solver_name == by_text.solver_name
    assert np.array_equal(by_enum.fluxes.to_numpy(), by_text.fluxes.to_numpy())


def test_converged_layers_equal_the_command_line(cli, tmp_path):
    model = corvane.demo(VINYL)
    tables = run_cli(cli, model, tmp_path, "--solver", "bdf", "--layers", "converged")
    result = corvane.open(model).run(solver="bdf", layers="converged")
    assert result.slices_per_layer > 10 and 0 < result.estimated_error < 1e-3
    assert result.layers_converged is True  # the command line says "layers converged at"
    assert_same_as_cli(result, tables)
    assert corvane.open(model).run(solver="bdf", layers=40).layers_converged is None


def test_an_input_changed_through_the_module_equals_the_change_in_the_file(cli, tmp_path):
    # The same change made in the model file's text: the vinyl's diffusion
    # coefficient is the only cell holding 3.6E-11.
    source = corvane.demo(VINYL)
    text = source.read_bytes().decode("latin-1")
    assert len(re.findall(r"^3\.6E-11\r$", text, flags=re.MULTILINE | re.IGNORECASE)) == 1
    edited = tmp_path / "edited.svoc"
    edited.write_bytes(re.sub(r"^3\.6E-11\r$", "2.5E-10\r", text,
                              flags=re.MULTILINE | re.IGNORECASE).encode("latin-1"))
    tables = run_cli(cli, edited, tmp_path, "--solver", "bdf")

    m = corvane.open(source)
    row = ("Diffusional sources", "Vinyl flooring", "Diffusion coefficient in material")
    assert m[row] == 3.6e-11
    m[row] = 2.5e-10
    assert m[row] == 2.5e-10
    assert_same_as_cli(m.run(solver="bdf"), tables)


def test_fields_and_component_indices_name_the_same_inputs(tmp_path):
    m = corvane.open(corvane.demo(VINYL))
    m["Building", "Base ventilation rate"] = 0.25
    assert m["building", "", "base ventilation rate"] == 0.25
    assert m["Diffusional sources", 0, "Diffusion coefficient in material"] == \
        m["Diffusional sources", "Vinyl flooring", "Diffusion coefficient in material"]
    assert m["Sources(1): Diffusion", -1, "Thickness (m)"] == \
        m["diffusional sources", "Vinyl flooring", "thickness"]
    # Saved and opened again, the change holds and the runs agree.
    m.save(tmp_path / "changed.svoc")
    again = corvane.open(tmp_path / "changed.svoc")
    assert again["Building", "Base ventilation rate"] == 0.25
    assert np.array_equal(again.run(solver="bdf").concentrations.to_numpy(),
                          m.run(solver="bdf").concentrations.to_numpy())


def test_a_model_copies_independently_and_a_run_does_not_change_it():
    m = corvane.open(corvane.demo(VINYL))
    copy = m.copy()
    copy["Building", "Room volume"] = 99
    assert m["Building", "Room volume"] != 99
    before = m.table("Diffusional sources")
    m.run(solver="bdf")
    assert m.table("Diffusional sources").equals(before)


def test_a_numeric_failure_keeps_its_rows_and_says_why():
    # A power-law source t^-400 has no finite rate just after the start.
    m = corvane.open(corvane.demo("Fragrance with Langmuir and Freundlich sinks"))
    for row, value in (("Source type", "5"), ("Parameter 1", 1), ("Parameter 2", 400)):
        m["Non-diffusional sources", "Floor polish", row] = value
    result = m.run(solver="bdf")
    assert result.status == RunStatus.NUMERIC_FAILURE and not result.ok
    assert result.failure == "At t = 0 repeated recoverable right-hand side function errors."
    assert len(result.concentrations) == result.points + 1


def test_a_set_stop_event_stops_the_run_with_its_rows_so_far():
    class StopAtOnce:
        def is_set(self):
            return True

    m = corvane.open(corvane.demo(VINYL))
    m["Conditions", "Initial concentration in air"] = 1
    result = m.run(Solver.RKF45, speed=Speed.VERY_SLOW, stop=StopAtOnce())
    assert result.status == RunStatus.STOPPED and result.failure == ""
    assert (result.solver, result.speed) == (Solver.RKF45, Speed.VERY_SLOW)
    assert result.solver_name == "RKF45 at very slow speed"
    assert len(result.concentrations) == result.points + 1
    assert result.points < 100


def test_a_new_model_is_the_template_and_is_reported_as_void():
    m = corvane.Model()
    assert m.path is None
    with pytest.raises(corvane.ModelError) as fault:
        m.check()
    assert fault.value.message
