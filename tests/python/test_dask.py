"""The module on a Dask cluster of worker processes: regions and depths mapped
over many data sets there equal those of a loop in this process, and what a
worker returns or raises comes back whole."""

import ast
import pathlib
import pickle
import subprocess
import sys

import dask.bag
import numpy as np
import pytest
from distributed import Client, LocalCluster

import zregion

# Debian's distributed of 2022 calls a tornado method that tornado now deprecates.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


def data_sets():
    """Small groups of several shapes, one of them rounded so that it ties and
    its regions carry the joggle's warning."""
    rng = np.random.default_rng(22)
    sets = [rng.normal(size=(40, 2)), rng.normal(size=(35, 3)), rng.standard_t(4, size=(30, 4)),
            np.round(rng.normal(size=(45, 3)), 1)]
    return sets + [rng.choice(sets[1], size=35) for _ in range(2)]


def assert_same_region(got, expected):
    assert (got.alpha, got.n, got.columns, got.volume, got.warnings) == \
        (expected.alpha, expected.n, expected.columns, expected.volume, expected.warnings)
    np.testing.assert_array_equal(got.vertices, expected.vertices)
    assert [f.tolist() for f in got.facets] == [f.tolist() for f in expected.facets]
    np.testing.assert_array_equal(got.normals, expected.normals)
    np.testing.assert_array_equal(got.offsets, expected.offsets)
    np.testing.assert_array_equal(got.barycentre, expected.barycentre)


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as connected:
        yield connected


def test_regions_mapped_over_a_bag_equal_a_loop(client):
    sets = data_sets()
    bag = dask.bag.from_sequence(sets, npartitions=3)
    on_cluster = bag.map(zregion.region, 0.3, threads=1).compute()
    with pytest.warns(zregion.ZregionWarning):
        here = [zregion.region(x, 0.3) for x in sets]
    assert len(on_cluster) == len(sets)
    for got, expected in zip(on_cluster, here):
        assert_same_region(got, expected)
    assert any(r.warnings for r in on_cluster)
    workers = client.run(lambda: __import__("os").getpid())
    assert len(set(workers.values())) == 2


def test_depths_mapped_by_the_client_equal_a_loop(client):
    sets = data_sets()
    points = [1.3 * np.random.default_rng(k).normal(size=(25, x.shape[1])) for k, x in enumerate(sets)]
    futures = client.map(zregion.depth, points, sets, threads=1)
    on_cluster = client.gather(futures)
    for got, z, x in zip(on_cluster, points, sets):
        np.testing.assert_array_equal(got, zregion.depth(z, x))
    every = np.concatenate(on_cluster)
    assert (every == 0).any() and (every > 0).any()


def test_summaries_mapped_by_the_client_equal_a_loop(client):
    sets = data_sets()
    alphas = [0.1, 0.3, 0.6]
    futures = client.map(zregion.summary, sets, alphas=alphas, threads=1)
    on_cluster = client.gather(futures)
    with pytest.warns(zregion.ZregionWarning):
        here = [zregion.summary(x, alphas) for x in sets]
    for got, expected in zip(on_cluster, here):
        assert list(got.keys()) == list(expected.keys())
        for key in expected.keys():
            np.testing.assert_array_equal(np.asarray(got[key]), np.asarray(expected[key]))


def test_a_refused_data_set_raises_the_tools_sentence_from_the_worker(client):
    with pytest.raises(ValueError, match="too few points"):
        client.submit(zregion.region, np.zeros((2, 3)), 0.3).result()
    with pytest.raises(ValueError, match="they span 1 of the d = 2"):
        client.submit(zregion.depth, np.zeros((1, 2)), np.column_stack([np.arange(9.0)] * 2)).result()


def test_a_region_and_its_warnings_survive_a_pickle_round_trip():
    with pytest.warns(zregion.ZregionWarning):
        tied = zregion.regions(data_sets()[3], [0.2, 0.6], columns=["a", "b", "c"])
    for r in tied:
        back = pickle.loads(pickle.dumps(r))
        assert_same_region(back, r)
        assert back.warnings and back.d == 3
        np.testing.assert_array_equal(back.contains(r.vertices), r.contains(r.vertices))


def test_the_readme_example_prints_what_a_loop_computes():
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text()
    section = readme.split("**Many data sets on a cluster.**", 1)[1]
    code = section.split("```python\n", 1)[1].split("```", 1)[0]
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    volumes, deepest = (ast.literal_eval(line.replace("np.float64(", "(")) for line in run.stdout.splitlines())
    rng = np.random.default_rng(22)
    sets = [rng.normal(size=(40, 3)) for _ in range(8)]
    assert volumes == [zregion.region(x, 0.3).volume for x in sets]
    assert deepest == [zregion.depth(x, x).max() for x in sets]
