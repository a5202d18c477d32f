"""The package around the computation: the Region object, DataFrames,
warnings, progress, Ctrl-C, pickling and the picture."""

import os
import pickle
import signal
import subprocess
import sys
import textwrap

import numpy as np
import pytest
from scipy.spatial import ConvexHull

import zregion

pandas = pytest.importorskip("pandas")


def gaussian(n, d, seed):
    return np.random.default_rng(seed).normal(size=(n, d))


def test_a_data_frame_keeps_its_names_and_columns_can_name_an_array():
    x = gaussian(30, 3, 3)
    frame = pandas.DataFrame(x, columns=["height", "weight", "age"])
    named = zregion.region(frame, 0.4)
    assert named.columns == ["height", "weight", "age"]
    assert "columns=['height', 'weight', 'age']" in repr(named)
    np.testing.assert_array_equal(named.vertices, zregion.region(x, 0.4).vertices)
    assert zregion.region(x, 0.4).columns is None
    assert zregion.region(x, 0.4, columns=["a", "b", "c"]).columns == ["a", "b", "c"]
    with pytest.raises(ValueError, match="columns names 2 columns, the points have d = 3"):
        zregion.region(x, 0.4, columns=["a", "b"])


FRAMES = [
    ("a text column", lambda f: f.assign(name=["p%d" % i for i in range(len(f))]),
     "column 'name' is not numeric (dtype object)"),
    ("a category column", lambda f: f.assign(kind=pandas.Categorical(["u"] * len(f))),
     "column 'kind' is not numeric (dtype category)"),
    ("a missing value", lambda f: f.mask((f.index == 12)[:, None] & (f.columns == "b")[None, :]),
     "row 12, column 'b' holds nan: a coordinate is infinite or not a number (1 row holds one"),
    ("an infinite value", lambda f: f.replace(f.iloc[5, 0], np.inf),
     "row 5, column 'a' holds inf: a coordinate is infinite or not a number"),
    ("a missing value under a labelled index", lambda f: f.set_index(f.index + 100).mask(f.set_index(f.index + 100) > 1.5),
     "row 1"),
]


@pytest.mark.parametrize("name,change,words", FRAMES, ids=[f[0] for f in FRAMES])
def test_a_frame_that_is_no_table_of_numbers_gets_one_line(name, change, words):
    frame = change(pandas.DataFrame(gaussian(30, 3, 4), columns=["a", "b", "c"]))
    with pytest.raises(ValueError) as raised:
        zregion.region(frame, 0.5)
    message = str(raised.value)
    assert words in message, name
    assert "\n" not in message and len(message) < 200, name


def test_na_action_omit_leaves_out_the_rows_with_nan_and_keeps_their_labels():
    x = gaussian(40, 3, 8)
    frame = pandas.DataFrame(x, columns=["a", "b", "c"], index=[f"p{i}" for i in range(40)])
    frame.iloc[[3, 17], [1, 2]] = np.nan
    with pytest.warns(zregion.ZregionWarning, match=r"^2 rows with a missing value left out \(na_action='omit'\): 'p3', 'p17'$"):
        r = zregion.region(frame, 0.3, na_action="omit")
    kept = np.delete(x, [3, 17], axis=0)
    assert r.n == 38 and r.rows == [f"p{i}" for i in range(40) if i not in (3, 17)]
    np.testing.assert_array_equal(r.vertices, zregion.region(kept, 0.3).vertices)
    array = np.where(np.isnan(frame.to_numpy()), np.nan, x)
    with pytest.warns(zregion.ZregionWarning, match=r": 3, 17$"):
        assert zregion.regions(array, [0.3], na_action="omit")[0].rows[3] == 4
    with pytest.raises(ValueError, match=r"row 'p3', column 'b' holds nan: .*na_action='omit' leaves out rows"):
        zregion.region(frame, 0.3)
    with pytest.raises(ValueError, match="na_action must be 'fail' or 'omit', not 'drop'"):
        zregion.region(frame, 0.3, na_action="drop")
    frame.iloc[5, 0] = np.inf
    with pytest.warns(zregion.ZregionWarning), pytest.raises(ValueError, match="row 'p5', column 'a' holds inf"):
        zregion.region(frame, 0.3, na_action="omit")


def test_text_in_an_array_is_refused_in_one_line():
    with pytest.raises(ValueError, match="points must be numbers") as raised:
        zregion.region([["1", "2"], ["3", "x"], ["0", "1"]], 0.5)
    assert "\n" not in str(raised.value)


def test_polygon_runs_counter_clockwise_around_the_hull_of_the_vertices():
    r = zregion.region(gaussian(60, 2, 5), 0.3)
    ring = r.polygon
    hull = ConvexHull(r.vertices)
    assert len(ring) == len(r.vertices) == len(hull.vertices)
    # scipy lists a 2-d hull's vertices counter-clockwise; the ring is the same cycle.
    start = int(np.flatnonzero((r.vertices[hull.vertices] == ring[0]).all(axis=1))[0])
    np.testing.assert_array_equal(np.roll(r.vertices[hull.vertices], -start, axis=0), ring)
    with pytest.raises(ValueError, match="d = 3"):
        zregion.region(gaussian(30, 3, 5), 0.3).polygon


def test_contains_uses_the_facets_with_a_tolerance_of_the_data_scale():
    points = gaussian(50, 3, 6)
    r = zregion.region(points, 0.4)
    assert r.scale == pytest.approx(np.ptp(points, axis=0).max())
    assert r.contains(r.barycentre) is True
    assert r.contains(r.vertices).all()
    normal, offset = r.normals[0], r.offsets[0]
    on_facet = r.vertices[r.facets[0]].mean(axis=0)
    just_out = on_facet + normal * 1e-3 * r.scale
    within_tolerance = on_facet + normal * 1e-8 * r.scale
    np.testing.assert_array_equal(r.contains([just_out, within_tolerance, on_facet]), [False, True, True])
    assert normal @ just_out > offset
    with pytest.raises(ValueError, match="d = 3 coordinates"):
        r.contains([0.0, 0.0])


def test_a_region_pickles():
    frame = pandas.DataFrame(gaussian(40, 3, 7), columns=["a", "b", "c"])
    r = zregion.region(frame, 0.3)
    back = pickle.loads(pickle.dumps(r))
    assert repr(back) == repr(r)
    np.testing.assert_array_equal(back.vertices, r.vertices)
    assert [f.tolist() for f in back.facets] == [f.tolist() for f in r.facets]
    assert back.columns == r.columns and back.volume == r.volume


def test_progress_callback_sees_the_facets_grow():
    seen = []
    r = zregion.region(gaussian(400, 3, 8), 0.5, threads=1, progress=lambda done, known: seen.append((done, known)))
    assert seen, "a computation of several hundred ms reports its progress"
    assert all(0 < done <= known for done, known in seen)
    assert [d for d, _ in seen] == sorted(d for d, _ in seen)
    assert seen[-1][0] <= len(r.facets) * 2


def test_an_error_in_the_progress_callback_stops_the_computation():
    def fail(done, known):
        raise RuntimeError("stop here")

    with pytest.raises(RuntimeError, match="stop here"):
        zregion.region(gaussian(400, 3, 8), 0.5, threads=1, progress=fail)


INTERRUPTED = textwrap.dedent("""
    import os, signal, threading, time
    import numpy as np
    import zregion
    points = np.random.default_rng(1).normal(size=(1000, 3))
    sent = []
    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)
    threading.Timer(2.0, interrupt).start()
    try:
        zregion.regions(points, [0.5, 0.4], threads=2)
        print("finished")
    except KeyboardInterrupt:
        print("interrupted after", time.monotonic() - sent[0])
    print(zregion.region(points[:40], 0.5).volume > 0)
""")


def test_ctrl_c_interrupts_a_long_call_and_leaves_the_interpreter_usable():
    done = subprocess.run([sys.executable, "-c", INTERRUPTED], capture_output=True, text=True, timeout=120,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    first, second = done.stdout.split("\n")[:2]
    assert first.startswith("interrupted after"), done.stdout
    # A generous bound: the computation checks every 20 ms, a loaded machine may delay it.
    assert float(first.split()[-1]) < 2.0
    assert second == "True"


def test_plot_draws_polygons_solids_and_shadows():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    flat = gaussian(60, 2, 9)
    ax = zregion.plot(zregion.regions(flat, [0.2, 0.5]), data=flat)
    assert len(ax.patches) == 2 and len(ax.collections) == 1
    solid = zregion.region(gaussian(30, 3, 9), 0.4)
    ax3 = zregion.plot(solid)
    assert len(ax3.collections) == 1
    four = pandas.DataFrame(gaussian(25, 4, 9), columns=list("abcd"))
    axes = zregion.plot(zregion.region(four, 0.5), data=four)
    assert axes.shape == (4, 4) and len(axes[0, 1].patches) == 1 and axes[0, 1].get_xlabel() == "b"
    with pytest.raises(ValueError, match="give data"):
        zregion.plot(zregion.region(four, 0.5))
    plt.close("all")
