"""Depths and membership from the Python module, against scipy's linear
programming, the module's own regions and the command-line tool."""

import os
import subprocess

import numpy as np
import pytest
from scipy.optimize import linprog

import zregion

TOOL = os.environ.get("ZREGION_TOOL", "zregion")


def gaussian(n, d, seed):
    return np.random.default_rng(seed).normal(size=(n, d))


def linprog_depth(z, data):
    """The largest sum of weights mu in [0, 1] with sum mu_j (x_j - z) = 0, over n."""
    n, d = data.shape
    result = linprog(-np.ones(n), A_eq=(data - z).T, b_eq=np.zeros(d), bounds=(0, 1), method="highs")
    assert result.status == 0, result.message
    depth = -result.fun / n
    return 0.0 if depth < 0.5 / n else depth


# Tied data: rounded rows, a quarter of them twice, with points a rounding
# error from the repeated ones beside the rows themselves.
@pytest.mark.parametrize("d, tied", [(2, False), (3, True), (4, False), (5, False), (5, True), (6, False), (6, True)])
def test_depths_match_an_independent_linear_program(d, tied):
    data = gaussian(60, d, d)
    if tied:
        data = np.round(np.vstack([data, data[:15]]), 1)
    points = np.vstack([1.3 * gaussian(40, d, 10 + d), data[:5], data[:5] * (1 + 1e-15), data.mean(axis=0),
                        np.full(d, 50.0)])
    depths = zregion.depth(points, data)
    assert depths.shape == (len(points),)
    expected = np.array([linprog_depth(z, data) for z in points])
    np.testing.assert_allclose(depths, expected, rtol=0, atol=1e-9)
    assert depths[-2] == pytest.approx(1.0, abs=1e-12)
    assert depths[-1] == 0.0
    assert 0 < np.count_nonzero(depths == 0) < len(points)


def test_contains_holds_exactly_the_points_deep_enough():
    data = gaussian(50, 3, 4)
    points = 1.2 * gaussian(500, 3, 5)
    depths = zregion.depth(points, data, threads=3)
    decided = 0
    for region in zregion.regions(data, [0.1, 0.4, 0.7]):
        inside = region.contains(points)
        assert inside.dtype == bool and inside.shape == (500,)
        clear = np.abs(depths - region.alpha) > 1e-7
        np.testing.assert_array_equal(inside[clear], depths[clear] >= region.alpha)
        assert region.contains(region.vertices).all()
        decided += int(clear.sum())
    assert decided > 1400


def test_threads_change_nothing_and_the_tool_agrees(tmp_path):
    data = gaussian(200, 4, 6)
    points = gaussian(100, 4, 7)
    one = zregion.depth(points, data, threads=1)
    np.testing.assert_array_equal(one, zregion.depth(points, data, threads=5))
    np.savetxt(tmp_path / "data.csv", data, delimiter=",", header="a,b,c,e", comments="", fmt="%.17g")
    np.savetxt(tmp_path / "points.csv", points, delimiter=",", header="a,b,c,e", comments="", fmt="%.17g")
    run = subprocess.run([TOOL, "-q", "--depth", str(tmp_path / "points.csv"), str(tmp_path / "data.csv")],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert lines[0] == "a,b,c,e,depth"
    np.testing.assert_array_equal([float(line.split(",")[-1]) for line in lines[1:]], one)


@pytest.mark.parametrize("points, data, words", [
    (np.zeros((2, 2)), gaussian(20, 3, 1), "point 1 has 2 coordinates, but the data have d = 3"),
    (np.array([[0.0, np.nan]]), gaussian(20, 2, 1), "infinite or not a number"),
    (np.zeros((1, 3)), gaussian(3, 3, 1), "too few data points"),
    (np.zeros((1, 2)), np.column_stack([np.arange(9.0), 2 * np.arange(9.0)]), "they span 1 of the d = 2"),
    (np.zeros(3), gaussian(20, 3, 1), "2-dimensional array"),
])
def test_bad_input_raises_the_tools_sentence(points, data, words):
    with pytest.raises(ValueError, match=words.replace("(", r"\(")):
        zregion.depth(points, data)


def test_contains_refuses_points_of_another_dimension():
    region = zregion.region(gaussian(30, 3, 2), 0.3)
    with pytest.raises(ValueError, match="d = 3 coordinates"):
        region.contains(np.zeros((4, 2)))


def test_missing_values_under_omit_leave_data_rows_out_and_give_points_nan():
    data = gaussian(40, 3, 8)
    points = gaussian(12, 3, 9)
    holed_data = data.copy()
    holed_data[[3, 17], [0, 2]] = np.nan
    holed_points = points.copy()
    holed_points[[0, 5, 11], [1, 1, 0]] = np.nan
    clean_rows = [i for i in range(40) if i not in (3, 17)]
    expected = zregion.depth(points, data[clean_rows])
    with pytest.warns(zregion.ZregionWarning, match="2 rows with a missing value left out"):
        depths = zregion.depth(holed_points, holed_data, na_action="omit")
    assert depths.shape == (12,)
    assert np.isnan(depths[[0, 5, 11]]).all()
    kept = [i for i in range(12) if i not in (0, 5, 11)]
    np.testing.assert_array_equal(depths[kept], expected[kept])
    with pytest.raises(ValueError, match="na_action='omit' leaves out rows with NaN"):
        zregion.depth(holed_points, data)
    with pytest.raises(ValueError, match="infinite or not a number"):
        zregion.depth(np.where(np.isnan(holed_points), np.inf, holed_points), data, na_action="omit")
    all_missing = np.full((2, 3), np.nan)
    assert np.isnan(zregion.depth(all_missing, data, na_action="omit")).all()
