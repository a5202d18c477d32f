"""zregion.summary against the regions' own volume, barycentre and counts,
and the memory limit that ends a level with MemoryError."""

import sys

import numpy as np
import pytest

import zregion


def cloud(n, d, seed):
    rng = np.random.default_rng(seed)
    return rng.normal(size=(n, d)) @ np.triu(np.ones((d, d)))


def column(table, name):
    return np.asarray(table[name])


@pytest.mark.parametrize("d", [2, 3, 4])
def test_summary_agrees_with_the_regions(d):
    points = cloud(10 * d, d, d)
    alphas = [0.1, 0.3, 0.6]
    table = zregion.summary(points, alphas, threads=2)
    regions = zregion.regions(points, alphas, threads=2)
    assert list(table.keys())[:4] == ["alpha", "facets", "vertices", "volume"]
    np.testing.assert_array_equal(column(table, "alpha"), alphas)
    np.testing.assert_array_equal(column(table, "facets"), [len(r.facets) for r in regions])
    np.testing.assert_array_equal(column(table, "vertices"), [len(r.vertices) for r in regions])
    np.testing.assert_allclose(column(table, "volume"), [r.volume for r in regions], rtol=1e-9)
    for i in range(d):
        np.testing.assert_allclose(column(table, f"barycentre_x{i + 1}"), [r.barycentre[i] for r in regions],
                                   rtol=1e-9, atol=1e-12)


def test_summary_names_its_columns_after_the_data():
    table = zregion.summary(cloud(30, 3, 1), 0.4, columns=["height", "weight", "age"])
    assert [k for k in table.keys() if k.startswith("barycentre_")] == \
        ["barycentre_height", "barycentre_weight", "barycentre_age"]


def test_summary_without_pandas_is_a_dict_of_arrays(monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    table = zregion.summary(cloud(30, 2, 2), [0.2, 0.5])
    assert isinstance(table, dict)
    assert table["facets"].dtype == np.int64 and table["volume"].shape == (2,)


@pytest.mark.parametrize("call", [zregion.summary, zregion.regions])
def test_a_level_over_the_memory_limit_raises_memory_error_with_a_sentence(call):
    with pytest.raises(MemoryError, match=r"does not fit in memory: the computation had \d+ facets?.*fewer columns"):
        call(cloud(200, 3, 3), [0.3], memory_limit=1)
    assert len(call(cloud(40, 3, 3), [0.3], memory_limit=1 << 50)) == 1
    with pytest.raises(ValueError, match="memory_limit"):
        call(cloud(40, 3, 3), [0.3], memory_limit=-1)


def test_summary_under_omit_is_the_summary_of_the_complete_rows():
    points = cloud(30, 3, 5)
    holed = points.copy()
    holed[[2, 9], [1, 0]] = np.nan
    with pytest.warns(zregion.ZregionWarning, match="2 rows with a missing value left out"):
        table = zregion.summary(holed, [0.2, 0.5], na_action="omit")
    expected = zregion.summary(np.delete(points, [2, 9], axis=0), [0.2, 0.5])
    for name in expected.keys():
        np.testing.assert_array_equal(column(table, name), column(expected, name))
    with pytest.raises(ValueError, match="na_action='omit'"):
        zregion.summary(holed, 0.5)
