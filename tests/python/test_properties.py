"""Random names, values and call orders: the module takes what it can and
refuses the rest with its documented exceptions, leaving the model as it was;
a value it takes reads back as written, in memory and from the saved file; and
a model used in any order holds exactly what was written into it."""

import copy
import math
import numbers
import pathlib
import re
import shutil
import tempfile
from fractions import Fraction

import numpy as np
import pytest
from hypothesis import HealthCheck, given, note, settings
from hypothesis import strategies as st
from hypothesis.configuration import set_hypothesis_home_dir
from hypothesis.stateful import RuleBasedStateMachine, invariant, rule

import corvane
from conftest import VINYL, demo_models

# Fixed examples, no example database beside the tests, no time limit per
# example: the same cases on every machine, however loaded.
PROPERTIES = settings(max_examples=100, deadline=None, derandomize=True, database=None,
                      suppress_health_check=[HealthCheck.too_slow])

# What the module documents for bad names and values.
DOCUMENTED = (KeyError, IndexError, TypeError, ValueError)

# The model file's page titles and the window's grid names, in the order of
# Model.tables(): other names a table goes by.
PAGE_TITLES = ["Sources(1): Diffusion", "Sources(2): Empirical", "Sorption(1): Diffusion",
               "Sorption(2): Langmuir", "Dust(1): Permeable", "Dust(2): Langmuir",
               "Airborne PM (1): Permeable", "Airborne PM (2): Langmuir)",
               "Airborne PM (3): Liquid film"]
GRID_NAMES = ["Grid_KD", "Grid_Src0", "Grid_SK1", "Grid_SK2", "Grid_dust1", "Grid_dust2",
              "Grid_APM1", "Grid_APM2", "Grid_APM3"]
PAGE_MARKERS = [f"***** SVOC @@Page {page} ***** {title}"
                for page, title in enumerate(["Building", *PAGE_TITLES, "Simulation conditions"])]

FIELDS = {("Building", "Room volume (m³)"), ("Building", "Base ventilation rate (1/h)"),
          ("Conditions", "Initial concentration in air (ug/m³)")}
# Rows that hold texts (names and choices); every other row holds numbers.
TEXT_ROWS = {"Name", "Side(s) exposed to air", "(not used)", "Source type",
             "Sink type (Langmuir or Freundlich)", "Sorption model (Langmuir or Freundlich)",
             "Source mode (Constant or Pulse)"}
ALL_SLICES = "Initial concentration"


class Input:
    """A real input of a demonstration model: how to name it, and which cells
    of the model's snapshot it is (a layer's "Initial concentration" is its
    ten slices)."""

    def __init__(self, demo, table=None, column=None, components=(), label=None,
                 field=None, slices=()):
        self.demo, self.table, self.column, self.label = demo, table, column, label
        self.components = list(components)
        self.field = field
        if field:
            self.key = self.index_key = field
            self.cells = {field}
            self.holds_text = False
        else:
            title = corvane.Model.tables()[table]
            self.key = (title, self.components[column], label)
            # By index: still the same input once its component has a new name.
            self.index_key = (title, column, label)
            rows = slices if label == ALL_SLICES else [label]
            self.cells = {(table, column, row) for row in rows}
            self.holds_text = label in TEXT_ROWS

    def __repr__(self):
        return f"<{self.demo}: {self.key}>"


def catalogue():
    """Every input of every demonstration model."""
    inputs = []
    for path in demo_models():
        model = corvane.open(path)
        inputs += [Input(path.stem, field=field) for field in sorted(FIELDS)]
        for index in range(len(model.tables())):
            table = model.table(index)
            slices = [label for label in table.index if label.startswith("Initial concentration, ")]
            labels = ["Name", *table.index] + ([ALL_SLICES] if slices else [])
            for column in range(len(table.columns)):
                inputs += [Input(path.stem, index, column, table.columns, label, slices=slices)
                           for label in labels]
    return inputs


INPUTS = catalogue()
NUMBER_INPUTS = [i for i in INPUTS if not i.holds_text]
TEXT_INPUTS = [i for i in INPUTS if i.holds_text]


@pytest.fixture(scope="module", autouse=True)
def hypothesis_home(tmp_path_factory):
    """Hypothesis keeps its Unicode tables in a temporary folder, not beside the tests."""
    set_hypothesis_home_dir(str(tmp_path_factory.mktemp("hypothesis")))


@pytest.fixture(scope="module")
def demos():
    """The demonstration models, opened once; each example changes a copy."""
    return {path.stem: corvane.open(path) for path in demo_models()}


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    return tmp_path_factory.mktemp("saved")


def snapshot(model):
    """Everything the module shows of a model: each table's cells by table,
    column position and row label (the component's name as row "Name"), and
    the three fields."""
    texts = {field: model[field] for field in FIELDS}
    for index in range(len(model.tables())):
        table = model.table(index)
        for position, name in enumerate(table.columns):
            texts[index, position, "Name"] = name
            for label, text in zip(table.index, table.iloc[:, position]):
                texts[index, position, label] = text
    return texts


def changed(before, after):
    return {key for key in before.keys() | after.keys() if before.get(key) != after.get(key)}


def attempt(call):
    """The call's result, or the exception it raised."""
    try:
        return call(), None
    except Exception as error:
        return None, error


def assert_documented(error):
    assert error is None or isinstance(error, DOCUMENTED), \
        f"undocumented {type(error).__name__}: {error}"


def same_number(got, expected):
    """Equal to the last bit, the sign of zero included."""
    return (isinstance(got, float) and got == expected
            and math.copysign(1, got) == math.copysign(1, expected))


def reads_as(text, got):
    """Whether a text row that took `text` may read back as `got`: the text
    itself, the number it spells as a float, or None for a blank text."""
    if got is None:
        return text.strip() == ""
    if isinstance(got, float):
        try:
            return float(text) == got
        except ValueError:
            return False
    return got == text


# Names ------------------------------------------------------------------

def flip_case(text, random):
    return "".join(c.swapcase() if c.isascii() and c.isalpha() and random.random() < 0.5 else c
                   for c in text)


def respace(text, random):
    """Runs of spaces for single ones, and blanks around."""
    words = text.split(" ")
    return " " * random.randint(0, 2) + "".join(
        word + (" " * random.randint(1, 3) if n < len(words) - 1 else "")
        for n, word in enumerate(words)) + " " * random.randint(0, 2)


@st.composite
def spelled(draw, name, unit_forms=False):
    """`name` written as users may also write it: in another letter case,
    with runs of spaces, and for a label its unit in ASCII or left out."""
    random = draw(st.randoms(use_true_random=False))
    forms = [name]
    if unit_forms:
        forms.append(name.replace("²", "2").replace("³", "3").replace("µ", "u"))
        if name.endswith(")") and " (" in name:
            forms.append(name[:name.rindex(" (")])
    return respace(flip_case(draw(st.sampled_from(forms)), random), random)


@st.composite
def spelled_keys(draw, item):
    """Another name of the same input."""
    if item.field:
        page, label = item.field
        names = [draw(spelled(page)), draw(spelled(label, unit_forms=True))]
        if draw(st.booleans()):
            names.insert(1, "")
        return tuple(names)
    table = draw(st.sampled_from([corvane.Model.tables()[item.table], PAGE_TITLES[item.table],
                                  GRID_NAMES[item.table]]))
    count = len(item.components)
    component = draw(st.one_of(spelled(item.components[item.column]),
                               st.sampled_from([item.column, item.column - count])))
    return draw(spelled(table)), component, draw(spelled(item.label, unit_forms=True))


ODD_CHARACTERS = ["", " ", "\t", "\x00", "\x7f", "\x85", "\u00a0", "é", "²", "µ", "中",
                  "\u2028", "\ufeff", "\U0001f600", "\ud800", "\udfff", "(", ")", "/"]
odd_characters = st.sampled_from(ODD_CHARACTERS)


@st.composite
def near_misses(draw, name):
    """`name` with one thing wrong: a character left out, added or changed,
    cut short, or made very long."""
    if not isinstance(name, str):
        return name
    at = draw(st.integers(0, len(name)))
    edit = draw(st.sampled_from(["delete", "insert", "replace", "cut", "repeat", "wrap"]))
    character = draw(st.one_of(odd_characters, st.characters()))
    if edit == "delete":
        return name[:at] + name[at + 1:]
    if edit == "insert":
        return name[:at] + character + name[at:]
    if edit == "replace":
        return name[:at] + character + name[at + 1:]
    if edit == "cut":
        return name[:at]
    if edit == "repeat":
        return name * draw(st.integers(2, 3000))
    return character + name + character


junk_texts = st.one_of(
    st.text(max_size=12),
    st.text(st.characters(blacklist_categories=()), max_size=12),
    odd_characters,
    st.builds(lambda a, b: a + b, odd_characters, st.text(max_size=4)),
    st.builds(lambda c, n: c * n, st.sampled_from(["x", "é", "中", " ", "\ud800"]),
              st.integers(1, 20000)),
)
junk_names = st.one_of(
    junk_texts,
    st.sampled_from([None, 1.5, True, b"Grid_KD", ("Grid_KD",), 2**63, -2**63 - 1, 2**70,
                     -2**70, np.int64(0), 0, -1, 5]),
    st.integers(),
)


@st.composite
def keys(draw):
    """A name for an input, and the input it must name (None when unknown):
    a real name in another spelling, a near miss of one, junk in one name or
    in all, or a key of another shape."""
    item = draw(st.sampled_from(INPUTS))
    kind = draw(st.sampled_from(["spelled", "near miss", "junk name", "junk", "shape"]))
    if kind == "spelled":
        return draw(spelled_keys(item)), item
    names = list(item.key)
    if kind == "near miss":
        at = draw(st.integers(0, len(names) - 1))
        names[at] = draw(near_misses(names[at]))
    elif kind == "junk name":
        names[draw(st.integers(0, len(names) - 1))] = draw(junk_names)
    elif kind == "junk":
        names = draw(st.lists(junk_names, min_size=2, max_size=3))
    else:
        return draw(st.one_of(st.lists(junk_names, max_size=5).map(tuple),
                              st.lists(st.sampled_from(names), max_size=4),
                              junk_names)), None
    return tuple(names), None


def table_names():
    real = st.integers(0, 8).flatmap(lambda index: st.one_of(
        spelled(corvane.Model.tables()[index]), spelled(PAGE_TITLES[index]),
        spelled(GRID_NAMES[index])).map(lambda name: (name, index)))
    return st.one_of(
        real,
        st.integers(-9, 8).map(lambda index: (index, index % 9)),
        st.sampled_from(corvane.Model.tables()).flatmap(near_misses).map(lambda n: (n, None)),
        junk_names.map(lambda name: (name, None)),
    )


@PROPERTIES
@given(data=st.data(), key_and_input=keys(), value=st.sampled_from([0.25, 7, "probe"]))
def test_any_name_is_taken_or_refused_and_a_refusal_changes_nothing(demos, data, key_and_input,
                                                                    value):
    key, item = key_and_input
    demo = item.demo if item else data.draw(st.sampled_from(sorted(demos)))
    model = demos[demo].copy()
    before = snapshot(model)
    got, get_error = attempt(lambda: model[key])
    assert_documented(get_error)
    assert get_error is not None or got is None or isinstance(got, (float, str))
    if item:
        # Another spelling of a real input reads that input.
        assert get_error is None, f"{key} does not name {item}: {get_error}"
        assert got == model[item.key] or same_number(got, model[item.key])

    def write():
        model[key] = value
    _, set_error = attempt(write)
    assert_documented(set_error)
    after = snapshot(model)
    if set_error is not None:
        assert after == before, f"a refused write changed {changed(before, after)}"
        if get_error is not None:
            # The name is looked up before the value: the same refusal.
            assert type(set_error) is type(get_error), (get_error, set_error)
        return
    assert get_error is None, "a name that cannot be read was written"
    # One input changed: one cell, one field, or a layer's ten slices.
    cells = changed(before, after)
    if item:
        assert cells <= item.cells
        assert model[item.index_key] == value
    else:
        assert len({cell[:2] for cell in cells}) <= 1
        assert len(cells) <= 1 or len(cells) == 10
    if isinstance(value, str):
        # A text is stored as written (a new name no longer finds its column
        # by the old one).
        assert all(after[cell] == value for cell in cells)
    else:
        assert model[key] == value


@PROPERTIES
@given(data=st.data(), name_and_index=table_names())
def test_any_table_name_gives_its_table_or_a_documented_refusal(demos, data, name_and_index):
    name, index = name_and_index
    model = demos[data.draw(st.sampled_from(sorted(demos)))]
    table, error = attempt(lambda: model.table(name))
    assert_documented(error)
    if index is not None:
        assert error is None, f"{name!r} does not name table {index}: {error}"
        assert table.equals(model.table(index))
        assert list(table.columns) == list(model.table(index).columns)


# Values -----------------------------------------------------------------

hostile_numbers = st.one_of(
    st.floats(),
    st.floats(width=32).map(np.float32),
    st.floats(width=16).map(np.float16),
    st.integers(),
    st.sampled_from([2**1024, -(2**1024), 10**400, 2**53 + 1, -(2**63), 2**64 - 1]),
    st.integers(-2**63, 2**63 - 1).map(np.int64),
    st.integers(0, 2**64 - 1).map(np.uint64),
    st.sampled_from(["1e-4000", "1e4000", "-1e4000", "0.1", "nan"]).map(np.longdouble),
    st.fractions(),
    st.sampled_from([Fraction(10**400), Fraction(1, 10**400)]),
    st.decimals(),
    st.sampled_from([True, False, np.bool_(True), None, "1e-9", "", b"1", [1.0], (1.0,), 1 + 2j,
                     np.array(1.5), np.array([1.5]), {}, object()]),
    st.text(max_size=5),
)


def number_outcome(value):
    """What a row of numbers must make of `value`: the float it reads back as
    when taken (None when it must be refused), and the exceptions that may
    refuse it. Numbers other than int and float may be taken or refused."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Number):
        return None, TypeError
    try:
        number = float(value)
    except (OverflowError, TypeError, ValueError):
        number = math.inf
    if isinstance(value, (int, float, np.integer, np.floating)):
        return (number, None) if math.isfinite(number) else (None, ValueError)
    return (number if math.isfinite(number) else None), (TypeError, ValueError)


@PROPERTIES
@given(item=st.sampled_from(NUMBER_INPUTS), value=hostile_numbers)
def test_a_number_reads_back_to_the_last_bit_or_is_refused(demos, folder, item, value):
    model = demos[item.demo].copy()
    before = snapshot(model)
    accepted, refusals = number_outcome(value)

    def write():
        model[item.key] = value
    _, error = attempt(write)
    after = snapshot(model)
    if error is not None:
        assert refusals and isinstance(error, refusals), f"{type(error).__name__}: {error}"
        assert after == before, f"a refused write changed {changed(before, after)}"
        return
    assert accepted is not None, f"{value!r} was taken"
    assert same_number(model[item.key], accepted), (model[item.key], accepted)
    assert changed(before, after) <= item.cells
    # The text it is stored as reads back as the same number from the file.
    model.save(folder / "number.svoc")
    again = corvane.open(folder / "number.svoc")
    assert same_number(again[item.key], accepted), (again[item.key], accepted)
    assert snapshot(again) == after


hostile_texts = st.one_of(
    st.text(),
    st.text(st.characters(min_codepoint=0x20, max_codepoint=0xFF)),
    st.lists(st.one_of(odd_characters, st.text(max_size=3)), max_size=6).map("".join),
    st.sampled_from(["", " ", "Top", "Both sides", "  padded  ", "1e5", "007", "nan", "n.a.",
                     "\x00", "a\x00b", "\ud800", "中文", "end of file", "SVOC", "two\nlines",
                     "cr\rhere", "\r\n", "\x85", "\u2028", *PAGE_MARKERS]),
    st.builds(lambda c, n: c * n, st.sampled_from(["x", "é", "中"]), st.integers(1, 100000)),
    st.sampled_from([None, 1.0, 3, True, b"Top", ["Top"], np.str_("Top")]),
)


@PROPERTIES
@given(item=st.sampled_from(TEXT_INPUTS), value=hostile_texts)
def test_a_text_reads_back_as_written_also_from_the_file_or_is_refused(demos, folder, item,
                                                                       value):
    model = demos[item.demo].copy()
    before = snapshot(model)

    def write():
        model[item.key] = value
    _, error = attempt(write)
    after = snapshot(model)
    if error is not None:
        assert after == before, f"a refused write changed {changed(before, after)}"
    if not isinstance(value, str):
        assert isinstance(error, TypeError), f"{value!r} gave {error!r}"
        return
    if "\r" in value or "\n" in value:
        assert isinstance(error, ValueError), f"{value!r} gave {error!r}"
        return
    # A text may be refused (one the model file cannot hold) but only as a
    # bad value.
    assert error is None or isinstance(error, ValueError), f"{type(error).__name__}: {error}"
    if error is not None:
        return
    key = item.index_key
    note(f"read back: {model[key]!r}")
    assert reads_as(value, model[key]), f"{value!r} reads back as {model[key]!r}"
    assert changed(before, after) <= item.cells
    model.save(folder / "text.svoc")
    again = corvane.open(folder / "text.svoc")
    assert reads_as(value, again[key]), f"{value!r} reads back from the file as {again[key]!r}"
    assert snapshot(again) == after


# Call orders ------------------------------------------------------------

class StopWhenAsked:
    """A stop event that is set from the first time a run asks: runs that end
    before they ask complete, longer ones stop. Keeps every run short."""

    def is_set(self):
        return True


LAYERS = ["Diffusional sources", "Diffusional sinks"]
SLICE_LABELS = [f"Initial concentration, slice {n} (ug/m³)" for n in range(10)]
LAYER_NUMBER_ROWS = ["Area (m²)", "Thickness (m)", "Material/air partition coefficient (-)",
                     "Diffusion coefficient in material (m²/h)",
                     "Gas-phase mass-transfer coefficient (m/h)",
                     "Removal time or encapsulation time (h)", *SLICE_LABELS]
LAYER_TEXT_ROWS = ["Name", "Side(s) exposed to air", "(not used)"]
# The inputs of the vinyl model, its components named by index so that a new
# name leaves the keys valid.
SESSION_NUMBERS = sorted(FIELDS) + [(table, 0, row) for table in LAYERS
                                    for row in LAYER_NUMBER_ROWS]
SESSION_TEXTS = [(table, 0, row) for table in LAYERS for row in LAYER_TEXT_ROWS]
SESSION_SLICES = [(table, 0, ALL_SLICES) for table in LAYERS]

plain_texts = st.one_of(
    st.sampled_from(["", "Top", "Bottom", "Both sides", "Neither side", "Vinyl flooring",
                     "Painted gypsum walls", "7", "-0.5e3", "1e999", "1e-999", "n.a."]),
    st.text(st.characters(min_codepoint=0x21, max_codepoint=0xFF,
                          blacklist_categories=("Cc", "Zs")), min_size=1, max_size=20),
)
# A number as the model's cells hold it: digits, a point, an exponent.
NUMBER = re.compile(r"[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?")


def expected_read(value):
    """What a written number or text reads back as: a text that is a finite
    number as a float, an empty one as None."""
    if not isinstance(value, str):
        return float(value)
    if value == "":
        return None
    if NUMBER.fullmatch(value) and math.isfinite(float(value)):
        return float(value)
    return value


def same_read(got, expected):
    return same_number(got, expected) if isinstance(expected, float) else got == expected


def check_fault(model):
    """The model's fault as check() reports it, or None."""
    try:
        model.check()
    except corvane.ModelError as fault:
        return fault
    return None


class ModelInUse(RuleBasedStateMachine):
    """The vinyl model written, read, copied, saved, opened again and run in
    any order, against a dictionary of what each input must read."""

    def __init__(self):
        super().__init__()
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="corvane-properties-"))
        self.saves = 0
        self.model = corvane.open(corvane.demo(VINYL))
        self.expected = {key: self.model[key] for key in SESSION_NUMBERS + SESSION_TEXTS}

    def teardown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    @invariant()
    def every_input_reads_what_was_written(self):
        for key, expected in self.expected.items():
            got = self.model[key]
            assert same_read(got, expected), f"{key}: {got!r}, expected {expected!r}"

    @rule(key=st.sampled_from(SESSION_NUMBERS + SESSION_SLICES),
          value=st.one_of(st.floats(allow_nan=False, allow_infinity=False),
                          st.integers(-10**6, 10**6)))
    def write_a_number(self, key, value):
        self.model[key] = value
        for written in ([(*key[:2], row) for row in SLICE_LABELS] if key in SESSION_SLICES
                        else [key]):
            self.expected[written] = float(value)

    @rule(key=st.sampled_from(SESSION_TEXTS), text=plain_texts)
    def write_a_text(self, key, text):
        self.model[key] = text
        self.expected[key] = expected_read(text)

    @rule(key=st.sampled_from(SESSION_NUMBERS + SESSION_TEXTS + SESSION_SLICES),
          value=st.sampled_from([math.nan, math.inf, -math.inf, None, True, [1.0], b"1",
                                 "two\nlines"]))
    def write_a_bad_value(self, key, value):
        # A line break in a text, NaN or infinity in a number: ValueError;
        # a value of the other kind: TypeError.
        holds_text = key in SESSION_TEXTS
        if isinstance(value, str):
            error = ValueError if holds_text else TypeError
        elif isinstance(value, float) and not holds_text:
            error = ValueError
        else:
            error = TypeError
        before = snapshot(self.model)
        with pytest.raises(error):
            self.model[key] = value
        assert snapshot(self.model) == before

    @rule(data=st.data(), key=st.sampled_from(SESSION_NUMBERS + SESSION_TEXTS))
    def read_by_another_name(self, data, key):
        if len(key) == 2:
            other = data.draw(spelled_keys(Input(VINYL, field=key)))
        else:
            table = LAYERS.index(key[0]) * 2
            components = [self.model.table(table).columns[0]]
            other = data.draw(spelled_keys(Input(VINYL, table, 0, components, key[2])))
        note(f"{key} as {other}")
        assert same_read(self.model[other], self.expected[key])

    @rule(how=st.sampled_from([corvane.Model.copy, copy.copy, copy.deepcopy]))
    def go_on_with_a_copy(self, how):
        # What is written into the original afterwards does not reach the copy.
        duplicate = how(self.model)
        self.model["Building", "Room volume"] = 123.25
        self.model["Diffusional sources", 0, "Name"] = "changed after the copy"
        self.model = duplicate

    @rule()
    def close_a_copy(self):
        duplicate = self.model.copy()
        duplicate.close()
        assert duplicate.closed and not self.model.closed
        for use in (lambda: duplicate["Building", "Room volume"], duplicate.check,
                    lambda: duplicate.table(0), lambda: duplicate.save(self.folder / "x.svoc")):
            with pytest.raises(ValueError, match="the model is closed"):
                use()

    def reopen(self, path):
        """The model file opened again equals the model, and runs the same."""
        again = corvane.open(path)
        assert again.path == path
        assert snapshot(again) == snapshot(self.model)
        if check_fault(self.model) is None:
            ours = self.model.run(corvane.Solver.BDF, stop=StopWhenAsked())
            theirs = again.run(corvane.Solver.BDF, stop=StopWhenAsked())
            if ours.ok and theirs.ok:
                for table in ("concentrations", "fluxes"):
                    assert np.array_equal(getattr(ours, table).to_numpy(),
                                          getattr(theirs, table).to_numpy()), table
        self.model = again

    @rule(in_place=st.booleans())
    def save_and_open_again(self, in_place):
        # In place only over a file of this test's own folder, never the demo.
        if in_place and self.model.path is not None and self.model.path.parent == self.folder:
            path = self.model.path
            self.model.save()
        else:
            self.saves += 1
            path = self.folder / f"model {self.saves}.svoc"
            self.model.save(path)
        assert self.model.path == path
        self.reopen(path)

    @rule()
    def run(self):
        before = snapshot(self.model)
        fault = check_fault(self.model)
        result, error = attempt(lambda: self.model.run(corvane.Solver.BDF, stop=StopWhenAsked()))
        if error is not None:
            assert isinstance(error, corvane.ModelError), f"{type(error).__name__}: {error}"
            assert fault is not None, f"check() passed, the run found {error}"
        else:
            assert fault is None, f"check() found {fault}, the run did not"
            assert result.status in (corvane.RunStatus.OK, corvane.RunStatus.STOPPED,
                                     corvane.RunStatus.NUMERIC_FAILURE)
            times = result.concentrations.index.to_numpy()
            assert len(times) == result.points + 1 and times[0] == 0
            assert np.all(np.diff(times) > 0)
        assert snapshot(self.model) == before, "the run changed the model"


ModelInUse.TestCase.settings = settings(PROPERTIES, max_examples=30, stateful_step_count=25)
TestModelInUse = ModelInUse.TestCase
