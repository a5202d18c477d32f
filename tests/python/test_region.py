"""The Python module against the command-line tool, an independent hull and
the support function of the data."""

import json
import math
import os
import pickle
import re
import signal
import subprocess
import sys
import textwrap
import threading
import warnings

import numpy as np
import pytest
from scipy.spatial import ConvexHull, Delaunay

import zregion

TOOL = os.environ.get("ZREGION_TOOL", "zregion")
EXAMPLES = os.environ.get("ZREGION_EXAMPLES_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "examples"))


def read_example(name):
    numbers = open(os.path.join(EXAMPLES, name)).read().split()
    d, n = int(numbers[1]), int(numbers[2])
    return np.array([float(x) for x in numbers[3:3 + n * d]]).reshape(n, d)


def gaussian(n, d, seed):
    return np.random.default_rng(seed).normal(size=(n, d))


def write_data(path, points, alpha=0.5):
    n, d = points.shape
    rows = "\n".join(" ".join(repr(float(c)) for c in row) for row in points)
    path.write_text(f"{alpha!r} {d} {n}\n{rows}\n")


def run_tool(*args):
    return subprocess.run([TOOL, "-q", *args], capture_output=True, text=True, timeout=120)


def tool_regions(tmp_path, points, alphas):
    data = tmp_path / "data.dat"
    write_data(data, points)
    out = tmp_path / "region.json"
    done = run_tool("--format", "json", "-o", str(out), "-a", ",".join(repr(a) for a in alphas), str(data))
    assert done.returncode == 0, done.stderr
    document = json.loads(out.read_text())
    return document["regions"] if "regions" in document else [document]


def support(points, alpha, u):
    """The largest u-projection of a point of the region: weight 1/(n alpha) on
    the points that project highest, the rest of the total on the next one."""
    p = np.sort(points @ u)[::-1]
    total = len(p) * alpha
    k = int(np.floor(total))
    return (p[:k].sum() + (total - k) * p[k]) / total


def hull_measure(vertices):
    simplices = vertices[Delaunay(vertices).simplices]
    edges = simplices[:, 1:, :] - simplices[:, :1, :]
    volumes = np.abs(np.linalg.det(edges)) / math.factorial(vertices.shape[1])
    centroids = simplices.mean(axis=1)
    return volumes.sum(), (volumes[:, None] * centroids).sum(axis=0) / volumes.sum()


DATA = {
    "example 3d": lambda: read_example("cloud_3d_50.dat"),
    "gaussian 4d": lambda: gaussian(14, 4, 8),
    "gaussian 3d": lambda: gaussian(60, 3, 7),
    "example 2d": lambda: read_example("cloud_2d_30.dat"),
}


def rows_sorted(a):
    a = np.asarray(a, dtype=float)
    return a[np.lexsort(a.T[::-1])]


def tool_facets(region):
    """Each facet of the tool's JSON region as (normal, offset, vertex rows),
    whether the facet lists its vertices' coordinates or indices into the
    region's vertex table."""
    table = region.get("vertices")
    facets = []
    for f in region["facets"]:
        v = f["vertices"]
        rows = [table[i] for i in v] if v and isinstance(v[0], int) else v
        facets.append((np.array(f["normal"]), f["offset"], np.array(rows, dtype=float)))
    return facets


def by_normal(facets):
    return sorted(facets, key=lambda f: tuple(np.round(f[0], 9)))


@pytest.mark.parametrize("name", list(DATA))
def test_equals_the_tool(tmp_path, name):
    points = DATA[name]()
    alphas = [0.2, 0.5]
    ours = zregion.regions(points, alphas)
    theirs = tool_regions(tmp_path, points, alphas)
    assert len(ours) == len(theirs) == 2
    for r, t in zip(ours, theirs):
        assert r.alpha == t["alpha"]
        mine = by_normal([(n, o, r.vertices[f]) for f, n, o in zip(r.facets, r.normals, r.offsets)])
        tools = by_normal(tool_facets(t))
        assert len(mine) == len(tools) > 0, name
        for (normal, offset, rows), (tnormal, toffset, trows) in zip(mine, tools):
            np.testing.assert_allclose(normal, tnormal, rtol=0, atol=1e-12)
            assert offset == pytest.approx(toffset, rel=1e-12, abs=1e-12)
            np.testing.assert_allclose(rows_sorted(rows), rows_sorted(trows), rtol=1e-12, atol=1e-12)
        if "vertices" in t:
            np.testing.assert_allclose(rows_sorted(r.vertices), rows_sorted(t["vertices"]), rtol=1e-12, atol=1e-12)
        assert r.volume == pytest.approx(t["volume"], rel=1e-12)
        np.testing.assert_allclose(r.barycentre, t["barycentre"], rtol=1e-12)


@pytest.mark.parametrize("name", list(DATA))
def test_geometry_of_the_region(name):
    points = DATA[name]()
    n, d = points.shape
    directions = np.random.default_rng(3).normal(size=(40, d))
    for alpha in (0.1, 0.35, 0.8):
        r = zregion.region(points, alpha)
        assert r.vertices.shape[1] == d and r.normals.shape == (len(r.facets), d)
        assert r.offsets.shape == (len(r.facets),) and r.barycentre.shape == (d,)
        spread = np.ptp(points, axis=0).max()
        np.testing.assert_allclose(np.linalg.norm(r.normals, axis=1), 1, atol=1e-12)
        # Every vertex inside every facet's half-space, and each facet's own vertices on its plane.
        assert (r.vertices @ r.normals.T - r.offsets).max() <= 1e-9 * spread
        for facet, normal, offset in zip(r.facets, r.normals, r.offsets):
            assert len(facet) >= d
            np.testing.assert_allclose(r.vertices[facet] @ normal, offset, atol=1e-9 * spread)
        for u in directions:
            assert (r.vertices @ u).max() == pytest.approx(support(points, alpha, u), abs=1e-9 * spread)
        volume, barycentre = hull_measure(r.vertices)
        assert ConvexHull(r.vertices).volume == pytest.approx(volume, rel=1e-9)
        assert r.volume == pytest.approx(volume, rel=1e-9)
        np.testing.assert_allclose(r.barycentre, barycentre, rtol=0, atol=1e-9 * spread)


def test_nested_levels_shrink():
    points = gaussian(80, 3, 11)
    volumes = [r.volume for r in zregion.regions(points, [0.05, 0.2, 0.5, 0.9])]
    assert all(a > b > 0 for a, b in zip(volumes, volumes[1:]))


def flat_points():
    p = gaussian(30, 2, 5)
    return np.column_stack([p, p[:, 0] - 2 * p[:, 1]])


BAD = [
    ("not a number", lambda: np.where(np.arange(60).reshape(20, 3) == 7, np.nan, gaussian(20, 3, 1)), 0.5,
     "a coordinate is infinite or not a number"),
    ("infinite", lambda: np.where(np.arange(60).reshape(20, 3) == 7, np.inf, gaussian(20, 3, 1)), 0.5,
     "a coordinate is infinite or not a number"),
    ("too few points", lambda: gaussian(3, 3, 1), 0.5, "too few points"),
    ("flat", flat_points, 0.5, "they span 2 of the d = 3"),
    ("alpha zero", lambda: gaussian(20, 3, 1), 0.0, "alpha must lie in (0, 1]"),
    ("alpha above one", lambda: gaussian(20, 3, 1), 1.5, "alpha must lie in (0, 1]"),
    ("alpha not a number", lambda: gaussian(20, 3, 1), float("nan"), "alpha must lie in (0, 1]"),
    ("one dimension", lambda: gaussian(20, 1, 1), 0.5, "the dimension must be at least 2"),
    ("vector", lambda: gaussian(20, 3, 1)[:, 0], 0.5, "2-dimensional array"),
]


@pytest.mark.parametrize("name,points,alpha,words", BAD, ids=[b[0] for b in BAD])
def test_bad_input_raises(name, points, alpha, words):
    with pytest.raises(ValueError) as raised:
        zregion.region(points(), alpha)
    assert words in str(raised.value), name


def test_flat_data_raise_the_tools_sentence(tmp_path):
    data = tmp_path / "flat.dat"
    write_data(data, flat_points())
    done = run_tool(str(data))
    assert done.returncode == 1
    with pytest.raises(ValueError) as raised:
        zregion.region(flat_points(), 0.5)
    assert done.stderr.strip() == "zregion: " + str(raised.value)


OPTIONS = [
    ({"joggle": -1}, ValueError), ({"joggle": 2**53 + 1}, ValueError), ({"joggle": 1.5}, TypeError),
    ({"joggle": "7"}, TypeError), ({"threads": -2}, ValueError), ({"threads": 1025}, ValueError),
    ({"threads": 2.0}, TypeError), ({"progress": 3}, TypeError),
]


@pytest.mark.parametrize("kwargs,error", OPTIONS, ids=[str(o[0]) for o in OPTIONS])
def test_bad_options_raise_with_the_interfaces_rule(kwargs, error):
    with pytest.raises(error) as raised:
        zregion.region(gaussian(20, 3, 1), 0.5, **kwargs)
    assert "\n" not in str(raised.value)
    if "joggle" in kwargs:
        assert str(raised.value) == zregion._zregion.JOGGLE_RULE
    if "threads" in kwargs:
        assert str(raised.value) == zregion._zregion.THREADS_RULE


@pytest.mark.filterwarnings("ignore::zregion.ZregionWarning")
def test_the_ends_of_the_option_ranges_are_taken():
    points = gaussian(20, 3, 1)
    every_core = zregion.region(points, 0.5, threads=0)
    np.testing.assert_array_equal(every_core.vertices, zregion.region(points, 0.5, threads=1).vertices)
    assert zregion.region(points, 0.5, joggle=2**53).volume > 0


ALPHAS = [
    ("a text", "0.25", TypeError, "not str"),
    ("a list for region", [0.25], TypeError, "regions() takes several"),
    ("None", None, TypeError, "not NoneType"),
    ("a bool", True, TypeError, "not bool"),
]


@pytest.mark.parametrize("name,alpha,error,words", ALPHAS, ids=[a[0] for a in ALPHAS])
def test_alpha_of_another_type_is_refused(name, alpha, error, words):
    with pytest.raises(error, match=re.escape(words)):
        zregion.region(gaussian(20, 3, 1), alpha)


def test_a_bad_level_among_good_ones_fails_before_computing():
    # Flat data would fail in the computation; the level is refused first.
    with pytest.raises(ValueError) as raised:
        zregion.regions(flat_points(), [0.3, 1.5, 0.5])
    assert str(raised.value) == "alpha 1.5: the depth level alpha must lie in (0, 1]"
    with pytest.raises(ValueError, match="alpha 1: the region is a single point"):
        zregion.regions(gaussian(20, 3, 1), [0.5, 1.0])


def test_regions_takes_one_level_as_a_number():
    points = gaussian(30, 2, 3)
    (one,) = zregion.regions(points, 0.5)
    np.testing.assert_array_equal(one.vertices, zregion.region(points, 0.5).vertices)


def test_ties_are_joggled_by_default_and_said():
    points = np.round(gaussian(40, 3, 2))
    with pytest.warns(zregion.ZregionWarning) as said:
        plain = zregion.region(points, 0.5)
    assert any("joggled before the computation" in w for w in plain.warnings)
    assert [str(w.message) for w in said] == ["alpha 0.5: " + w for w in plain.warnings]
    assert {w.filename for w in said} == {__file__}
    np.testing.assert_array_equal(plain.vertices, zregion.region(points, 0.5, joggle=1).vertices)


@pytest.mark.filterwarnings("ignore::zregion.ZregionWarning")
def test_joggle_breaks_ties_and_says_so():
    points = np.round(gaussian(40, 3, 2))
    a = zregion.region(points, 0.5, joggle=1)
    b = zregion.region(points, 0.5, joggle=1)
    c = zregion.region(points, 0.5, joggle=2)
    assert any(w.startswith("joggled: ") for w in a.warnings)
    assert any("repeats point" in w for w in a.warnings)
    np.testing.assert_array_equal(a.vertices, b.vertices)
    assert a.volume == pytest.approx(c.volume, rel=1e-3)


@pytest.mark.filterwarnings("ignore::zregion.ZregionWarning")
def test_lists_and_integer_arrays_are_accepted():
    points = np.rint(gaussian(20, 2, 9) * 1000).astype(int)
    from_array = zregion.region(points, 0.4)
    from_list = zregion.region(points.tolist(), 0.4)
    from_fortran = zregion.region(np.asfortranarray(points.astype(float)), 0.4)
    for r in (from_list, from_fortran):
        np.testing.assert_array_equal(r.vertices, from_array.vertices)


def test_results_do_not_depend_on_threads():
    points = gaussian(60, 3, 4)
    alphas = [0.1, 0.3, 0.5, 0.7]
    one = zregion.regions(points, alphas, threads=1)
    many = zregion.regions(points, alphas, threads=4)
    for a, b in zip(one, many):
        np.testing.assert_array_equal(a.vertices, b.vertices)
        assert [f.tolist() for f in a.facets] == [f.tolist() for f in b.facets]


def test_python_threads_compute_at_once():
    data = [gaussian(50, 3, seed) for seed in range(8)]
    sequential = [zregion.region(x, 0.3) for x in data]
    results = [None] * len(data)

    def work(i):
        results[i] = zregion.region(data[i], 0.3)

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(data))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(sequential, results):
        np.testing.assert_array_equal(a.vertices, b.vertices)


def test_version_is_the_tools():
    done = run_tool("--version")
    assert done.stdout.strip() == "zregion " + zregion.__version__
