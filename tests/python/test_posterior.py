"""A fit's posterior through the module: its samples and summary are the
files' numbers, its log posterior is the density the samples carry, and
emcee sampling that same density finds the same 2.5, 50 and 97.5 % points
within Monte Carlo error."""

import math
import shutil

import emcee
import numpy as np
import pandas as pd

import corvane

CHAIN = "\n[posterior]\nwalkers = 16\nsteps = 600\nburn_in = 200\n"
NAMES = ["Board: Initial concentration", "Board: Diffusion coefficient in material",
         "Board: Material/air partition coefficient"]


def chamber_fit_with_posterior(tmp_path):
    demo = corvane.demo_folder()
    for name in ("Chamber test.svoc", "Chamber test measurements.csv"):
        shutil.copy(demo / name, tmp_path / name)
    description = tmp_path / "chamber.fit.toml"
    description.write_text((demo / "Chamber test.fit.toml").read_text(encoding="utf-8") + CHAIN,
                           encoding="utf-8")
    return corvane.fit(description, out=tmp_path / "out", jobs=2)


def test_emcee_on_the_same_log_posterior_finds_the_same_percentiles(tmp_path):
    fit = chamber_fit_with_posterior(tmp_path)
    samples = fit.samples
    assert list(samples.columns) == ["walker", "step", *NAMES, "log posterior"]
    assert len(samples) == 16 * 400
    pd.testing.assert_frame_equal(
        samples, pd.read_csv(tmp_path / "out" / "posterior.csv", float_precision="round_trip"))
    assert list(fit.posterior["parameter"]) == NAMES
    assert 0.2 < fit.acceptance < 0.9

    # The module's density is the one the samples carry (all three on a log scale).
    first = samples.iloc[0]
    at = [math.log10(first[name]) for name in NAMES]
    assert math.isclose(fit.log_posterior(at), first["log posterior"], rel_tol=1e-9)
    assert fit.log_posterior([at[0], at[1], 6.0]) == -math.inf  # K beyond its bound

    rng = np.random.default_rng(5)
    centre = np.log10([p.value for p in fit.parameters])
    start = centre + 1e-3 * rng.standard_normal((16, 3))
    sampler = emcee.EnsembleSampler(16, 3, fit.log_posterior)
    sampler.random_state = np.random.RandomState(5).get_state()
    sampler.run_mcmc(start, 600)
    theirs = 10 ** sampler.get_chain(discard=200, flat=True)
    their_ess = len(theirs) / sampler.get_autocorr_time(discard=200, tol=0)

    for k, name in enumerate(NAMES):
        ours = np.sort(samples[name].to_numpy())
        our_ess = fit.posterior["effective samples"][k]
        for p in (0.025, 0.5, 0.975):
            quantile = np.quantile(ours, p)
            below = np.mean(theirs[:, k] < quantile)
            error = math.sqrt(p * (1 - p) * (1 / our_ess + 1 / their_ess[k]))
            print(f"{name}, {p}: emcee {below:.4f} below ours (Monte Carlo error {error:.4f})")
            assert abs(below - p) < 3 * error, (name, p, below)


def test_a_fit_without_posterior_has_none():
    fit = corvane.fit(corvane.demo_folder() / "Chamber test.fit.toml", jobs=2)
    assert fit.samples is None and fit.posterior is None and fit.acceptance is None
    assert fit.posterior_warnings == []
