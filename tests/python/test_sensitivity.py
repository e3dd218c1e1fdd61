"""Model.sensitivity: the sensitivity equations agree with what runs of the
model show, and inputs or settings that cannot be studied are refused with
the core's messages."""

import numpy as np
import pytest

import corvane
from conftest import VINYL

CHAMBER = "Chamber test"
AIR = "Air (ug/m3)"
DIFFUSION = ("Diffusional sources", "Board", "Diffusion coefficient in material")
INITIAL = ("Diffusional sources", "Board", "Initial concentration")
TIME = "time (h)"


@pytest.fixture
def chamber():
    return corvane.open(corvane.demo(CHAMBER))


def output_rows(table, output):
    """The rows of one output, indexed by the time."""
    return table[table["output"] == output].set_index(TIME)


def test_the_air_is_proportional_to_the_boards_initial_content(chamber):
    table = chamber.sensitivity([INITIAL, DIFFUSION], rtol=1e-10)
    assert list(table.columns) == [TIME, "output", "Board: Initial concentration",
                                   "Board: Diffusion coefficient in material"]
    # The run's concentrations, then its mass fluxes, each at every output time.
    times = chamber.run("bdf", rtol=1e-10).concentrations.index
    assert list(table["output"].unique()) == [AIR, "Board (ug/m2/h)"]
    air = output_rows(table, AIR)["Board: Initial concentration"]
    assert np.array_equal(air.index, times)
    # The model is linear: twice the content, twice the air at every time.
    # At time 0 the air holds nothing, and the coefficient is undefined.
    assert np.isnan(air.iloc[0])
    assert np.all(np.abs(air.iloc[1:] - 1) < 1e-6)


def test_the_absolute_sensitivity_is_the_slope_between_runs_at_nearby_values(chamber):
    value = chamber[DIFFUSION]
    table = chamber.sensitivity([DIFFUSION], absolute=True, rtol=1e-10)
    slope = output_rows(table, AIR)["Board: Diffusion coefficient in material"]

    def air_at(factor):
        chamber[DIFFUSION] = value * factor
        return chamber.run("bdf", rtol=1e-10).concentrations[AIR]

    above, below, at = air_at(1 + 1e-3), air_at(1 - 1e-3), air_at(1)
    difference = (above - below) / (2e-3 * value)
    assert np.array_equal(slope.index, difference.index)
    scale = at.abs().max() / value
    assert np.max(np.abs(slope.to_numpy() - difference.to_numpy())) < 1e-4 * scale
    # The normalised coefficient is the same slope times D / y.
    normalised = output_rows(chamber.sensitivity([DIFFUSION], rtol=1e-10), AIR)
    expected = slope.iloc[1:] * value / at.iloc[1:]
    assert np.allclose(normalised.iloc[1:, 1], expected, rtol=1e-9, atol=0)


def test_a_component_named_by_index_or_in_other_letters_is_the_same_input(chamber):
    by_name = chamber.sensitivity([DIFFUSION])
    by_index = chamber.sensitivity([("diffusional sources", -1, "diffusion coefficient in "
                                     "material (m2/h)")])
    assert np.array_equal(by_name.iloc[:, 2], by_index.iloc[:, 2], equal_nan=True)
    assert list(by_index.columns)[2] == "Board: diffusion coefficient in material (m2/h)"


# The inputs, the settings, and what is raised with what message.
REFUSED = [
    pytest.param(CHAMBER, [DIFFUSION], {"solver": "rkf45"}, ValueError,
                 'Sensitivities are solved by the stiff solver: ask for the solver "bdf".',
                 id="rkf45"),
    pytest.param(CHAMBER, [DIFFUSION], {"solver": corvane.Solver.RKF45}, ValueError,
                 'Sensitivities are solved by the stiff solver: ask for the solver "bdf".',
                 id="Solver.RKF45"),
    pytest.param(CHAMBER, [DIFFUSION], {"rtol": 0.5}, ValueError,
                 "the relative tolerance 0.5 does not lie between 1e-14 and 1e-3, both excluded",
                 id="rtol"),
    pytest.param(CHAMBER, [("Diffusional sources", "Bord", "Area")], {}, KeyError,
                 'no component "Bord" in "Diffusional sources"; did you mean "Board"?',
                 id="unknown-component"),
    pytest.param(CHAMBER, [("Diffusional sources", "Board", "Diffusion coef")], {}, KeyError,
                 'no row "Diffusion coef" in "Diffusional sources"; did you mean "Diffusion '
                 'coefficient in material (m²/h)"?', id="unknown-row"),
    pytest.param("Particle board sealed after a month",
                 [("Diffusional sources", "Varnish", "Removal time or encapsulation time")], {},
                 corvane.ModelError,
                 '"Varnish: Removal time or encapsulation time" has no sensitivity: it moves a '
                 "time at which the model switches (a removal, an encapsulation, a shut-off, a "
                 "release or a ventilation period), across which the outputs jump; vary it in a "
                 "sweep instead", id="removal-time"),
    pytest.param(CHAMBER, [("Diffusional sources", "Board", "Side(s) exposed to air")], {},
                 ValueError, "Diffusional sources / Board / Side(s) exposed to air holds a text, "
                 "not a number: it has no sensitivity", id="text"),
    pytest.param(CHAMBER, [("Building", "Room volume"), ("Building", "room volume (m3)")], {},
                 ValueError, "Building / room volume (m3) names the same input as Building / "
                 "Room volume (an input may be named only once)", id="named-twice"),
    pytest.param(CHAMBER, ("Building", "Room volume"), {}, TypeError,
                 "inputs must be a list of input names: put a single name in a list, "
                 "[(table, component, row)]", id="one-name-alone"),
    pytest.param(CHAMBER, [], {}, ValueError, "inputs must name at least one input",
                 id="no-inputs"),
]


@pytest.mark.parametrize("demo, inputs, settings, error, message", REFUSED)
def test_what_cannot_be_studied_is_refused_with_its_reason(demo, inputs, settings, error,
                                                           message):
    model = corvane.open(corvane.demo(demo))
    with pytest.raises(error) as raised:
        model.sensitivity(inputs, **settings)
    # KeyError quotes its message.
    text = raised.value.args[0] if error is KeyError else str(raised.value)
    assert text == message


def test_inputs_that_would_head_the_same_column_are_refused():
    # Components of two tables may share a name, and "component: row" with it.
    model = corvane.open(corvane.demo(VINYL))
    model["Diffusional sinks", 0, "Name"] = "Vinyl flooring"
    with pytest.raises(ValueError, match='would both head the column "Vinyl flooring: Area"'):
        model.sensitivity([("Diffusional sources", 0, "Area"), ("Diffusional sinks", 0, "Area")])


def test_a_fault_of_the_model_says_where_it_lies(chamber):
    chamber["Diffusional sources", "Board", "Thickness"] = -1
    with pytest.raises(corvane.ModelError) as raised:
        chamber.sensitivity([DIFFUSION])
    fault = raised.value
    assert (fault.table, fault.column, fault.row) == ("Diffusional sources", "Board",
                                                      "Thickness (m)")


def test_a_numeric_failure_raises_the_solvers_reason():
    # A power-law source t^-400 has no finite rate just after the start.
    model = corvane.open(corvane.demo("Fragrance with Langmuir and Freundlich sinks"))
    for row, value in (("Source type", "5"), ("Parameter 1", 1), ("Parameter 2", 400)):
        model["Non-diffusional sources", "Floor polish", row] = value
    with pytest.raises(corvane.Error) as raised:
        model.sensitivity([("Building", "Room volume")])
    assert type(raised.value) is corvane.Error
    assert str(raised.value) == ("Simulation halted due to numeric difficulties. At t = 0 "
                                 "repeated recoverable right-hand side function errors.")


def test_a_set_stop_event_stops_the_study():
    class StopWhenAsked:
        """Set from the first time the waiting thread asks, about 0.1 s in."""
        asked = False

        def is_set(self):
            self.asked = True
            return True

    # A second or more at these layers: asked, and stopped.
    model = corvane.open(corvane.demo(VINYL))
    stop = StopWhenAsked()
    inputs = [("Diffusional sources", 0, "Diffusion coefficient in material"),
              ("Diffusional sinks", 0, "Material/air partition coefficient")]
    try:
        model.sensitivity(inputs, layers=1280, rtol=1e-8, stop=stop)
    except corvane.Error as error:
        assert type(error) is corvane.Error and str(error) == "the run was stopped"
        assert stop.asked
    else:
        # Only a study that ended before it was asked completes.
        assert not stop.asked
